/*
 * Takes layers off what explosions hit: the element lying in a cell, and special blocks standing
 * in cells. For elements, the level cell holds the layer count while _elementsTilesByIndex holds
 * the object shown for each cell; a hit lowers the first and then swaps or removes the second. A
 * special block carries its own layers and is replaced in its cell by an object showing fewer, or
 * by nothing. The BoardHits functions work on tile components, and the GameBoard methods that take
 * objects look up the component and forward to them.
 */
#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "core/sound_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/resolution/internal/game_board_hits.h"
#include "game/common/tiles/special_block.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/enum_names.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>

namespace Lumora::Game::Common {

namespace {

using Engine::GameObject;

using ElementMap = std::unordered_map<int, GameObject*>;

// The type's value is its place in the table. Null means a type beyond the table or one without a
// map, and the callers stop there.
ElementMap* ElementsOfType(GameBoard& board, ElementType type) {
    const auto slot = static_cast<std::size_t>(type);
    if (slot >= board._elementsTilesByIndex.size()) {
        return nullptr;
    }
    return board._elementsTilesByIndex[slot].get();
}

// Leaves the entry in the map; the callers overwrite or erase it afterwards.
GameObject* TakeFrom(ElementMap& elements, int idx) {
    const auto found = elements.find(idx);
    return found != elements.end() ? found->second : nullptr;
}

bool IsLevelCell(const GameBoard& board, int idx) {
    return board.level && idx >= 0 && static_cast<std::size_t>(idx) < board.level->tiles.size();
}

void ReturnToPool(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    if (auto* pooled = object->GetComponent<Core::PooledObject>();
        pooled != nullptr && pooled->pool != nullptr) {
        pooled->pool->ReturnObject(object, 0);
    }
}

void ShowEffectAt(Core::ObjectPool* pool, const Engine::Vector3& position) {
    if (pool == nullptr) {
        return;
    }
    if (GameObject* effect = pool->GetObject(0)) {
        effect->transform().SetPosition(position);
    }
}

// False without a scene, so neighbouring blocks are then hit as in ordinary play.
bool InPowerUpMode(const GameBoard& board) {
    return board.services.gameScene != nullptr && board.services.gameScene->PowerUpMode();
}

} // namespace

// ---- hits by tile component ----

namespace BoardHits {

bool IsInItsCell(const GameBoard& board, const Tile& tile) {
    return board.TileComponentAt(tile.x, tile.y) == &tile;
}

void HitElementOfCell(GameBoard& board, const Tile* tile) {
    if (!board.level) {
        return;
    }
    const int idx = board.GetIndexForTile(tile);
    const std::size_t count = board.level->tiles.size();
    // An index past the level's cells is logged as an error, while a negative one is passed over
    // silently below.
    if (idx >= 0 && static_cast<std::size_t>(idx) >= count) {
        Engine::Log::Error("idx = {}, level.tiles.Count={} ", idx, count);
        Engine::Log::Error("Invalid tile index {} at DestroyElements", idx);
        return;
    }
    if (idx < 0) {
        return;
    }
    LevelTile* cell = board.level->tiles[static_cast<std::size_t>(idx)].get();
    // Water loses no layer to a hit on its cell.
    if (cell == nullptr || cell->elementType == ElementType::None ||
        cell->elementType == ElementType::Water) {
        return;
    }
    board.DestroyElements(*cell, idx);
}

// The neighbours are hit only when the caller reports no special candy explosion and no power-up
// is in use; the tile itself is hit either way, if it is a special block.
void HitSpecialBlocksAfterExplosion(GameBoard& board, Tile* tile, bool didAnySpecialCandyExplode) {
    if (tile == nullptr) {
        return;
    }
    if (!didAnySpecialCandyExplode && !InPowerUpMode(board)) {
        HitNeighbourSpecialBlocks(board, *tile);
    }
    HitSpecialBlock(board, tile);
}

void HitNeighbourSpecialBlocks(GameBoard& board, const Tile& tile) {
    // Read one at a time: a hit only ever replaces the block it hits, so the other three cells are the
    // same as when read together.
    const int x = tile.x;
    const int y = tile.y;
    HitSpecialBlock(board, board.TileComponentAt(x - 1, y));
    HitSpecialBlock(board, board.TileComponentAt(x + 1, y));
    HitSpecialBlock(board, board.TileComponentAt(x, y + 1));
    HitSpecialBlock(board, board.TileComponentAt(x, y - 1));
}

// Takes one layer off a destructible block, in a fixed order: the layer falls first, so that
// HasLayersToSpawn speaks of what is left after this hit; state, score and effect follow; then the
// object is given back and its replacement is put in the cell.
void HitSpecialBlock(GameBoard& board, Tile* tile) {
    if (tile == nullptr || !tile->IsSpecialBlock() || !tile->destructable) {
        return;
    }
    board.MarkBoardChanged();
    // A block that no longer stands in its cell was already hit away (or replaced by the object
    // showing its remaining layers): hitting it again would count it twice and overwrite the cell.
    if (!IsInItsCell(board, *tile)) {
        return;
    }
    SpecialBlock& block = *tile->AsSpecialBlock();
    const int idx = board.GetIndexForTile(tile);
    GameObject& object = block.gameObject();
    const Engine::Vector3 position = object.transform().position();

    block.UpdateLayer();
    block.UpdateGameState(board.gameState);
    board.UpdateScore(board.gameConfig.GetTileScore(block));
    if (board.fxPool != nullptr) {
        ShowEffectAt(board.fxPool->GetSpecialBlockExplosion(block.type), position);
    }
    ReturnToPool(&object);
    GameObject* replacement = nullptr;
    if (block.HasLayersToSpawn() && board.tileFactory) {
        replacement = board.tileFactory->GetLayerTile(&block, position.xy(), &board);
    }
    // A null replacement, when no layer is left to spawn or there is no tile factory, empties the
    // cell.
    board.PutTile(idx, replacement);

    if (block.Kind() == TileKind::Sand) {
        board.explodedSand = true;
        Core::SoundManager::Instance().Play("Sand");
    } else if (block.Kind() == TileKind::WoodenCrate) {
        Core::SoundManager::Instance().Play("WoodenCrate");
    }
}

} // namespace BoardHits

// ---- elements ----

void GameBoard::CheckElementsToDestroy(GameObject* explodedTile) {
    BoardHits::HitElementOfCell(*this,
                                explodedTile != nullptr ? explodedTile->GetComponent<Tile>() : nullptr);
}

void GameBoard::DestroyElements(LevelTile& tileData, int idx) {
    // A layer of 3 becomes 2 and is shown by a new object; 1 becomes 0 and the element goes. The
    // max keeps a cell already at 0 from turning negative, and its element is destroyed as well.
    const int layer = std::max(0, tileData.Layer - 1);
    tileData.Layer = layer;
    if (layer <= 0) {
        DestroyElementByIndex(tileData.elementType, idx);
    } else {
        UpdateElementLayer(tileData.elementType, idx, layer);
    }
}

void GameBoard::UpdateElementLayer(ElementType elementType, int idx, int layer) {
    MarkBoardChanged();
    ElementMap* elements = ElementsOfType(*this, elementType);
    if (elements == nullptr) {
        return;
    }
    GameObject* current = TakeFrom(*elements, idx);
    Vector2 position;
    if (current != nullptr) {
        position = current->transform().position().xy();
    } else if (idx >= 0 && static_cast<std::size_t>(idx) < tilePositions.size()) {
        position = tilePositions[static_cast<std::size_t>(idx)].xy();
    }
    // Fetched while the old object is still out, so the pool cannot hand that same object back as
    // its own replacement.
    GameObject* fewer = tileFactory ? tileFactory->GetElement(elementType, layer, position) : nullptr;
    if (fewer != nullptr) {
        SetDrawingOrderAfterLoading(fewer, 1);
        (*elements)[idx] = fewer;
    } else {
        // Nothing can show the remaining layers; the level cell still counts them.
        elements->erase(idx);
    }
    OnElementDestroyed(idx, current, elementType, layer);
}

void GameBoard::DestroyElementByIndex(ElementType elementType, int idx) {
    ElementMap* elements = ElementsOfType(*this, elementType);
    if (elements == nullptr) {
        return;
    }
    if (!IsLevelCell(*this, idx)) {
        Engine::Log::Error("Invalid tile index {} at DestroyElementByIndex", idx);
        return;
    }
    // Looked up before the erase below, which would lose the object that has to be given back.
    GameObject* current = TakeFrom(*elements, idx);
    LevelTile* cell = level->tiles[static_cast<std::size_t>(idx)].get();
    ElementType type = elementType;
    if (cell != nullptr) {
        // The level cell is the authority on what lay there.
        if (cell->elementType != ElementType::None) {
            type = cell->elementType;
        }
        // Cleared after the type is read, since the score, the goal count and the sound below
        // still need it.
        cell->elementType = ElementType::None;
    }
    elements->erase(idx);
    OnElementDestroyed(idx, current, type, 0);
    Core::SoundManager::Instance().Play(EnumName(type));
}

// Runs for each layer lost, so a three-layer element scores three times but is counted in the game
// state once, when its last layer goes.
void GameBoard::OnElementDestroyed(int idx, GameObject* element, ElementType type, int layer) {
    ReturnToPool(element);
    if (layer <= 0) {
        gameState.OnElementDestroyed(type);
    }
    UpdateScore(gameConfig.GetElementScore(type));
    if (fxPool != nullptr && idx >= 0 && static_cast<std::size_t>(idx) < tilePositions.size()) {
        ShowEffectAt(fxPool->GetElementExplosion(type), tilePositions[static_cast<std::size_t>(idx)]);
    }
}

// ---- special blocks ----

void GameBoard::DestroySpecialBlocks(GameObject* tile, bool didAnySpecialCandyExplode) {
    BoardHits::HitSpecialBlocksAfterExplosion(*this, tile != nullptr ? tile->GetComponent<Tile>() : nullptr,
                                              didAnySpecialCandyExplode);
}

// Hits the four neighbours whatever the power-up mode, unlike DestroySpecialBlocks, and leaves the
// tile itself alone.
void GameBoard::DestroySpecialBlocksNeighbour(GameObject* tile) {
    if (const Tile* component = tile != nullptr ? tile->GetComponent<Tile>() : nullptr) {
        BoardHits::HitNeighbourSpecialBlocks(*this, *component);
    }
}

// The reverse of the method above: the tile itself is hit, its neighbours are not.
void GameBoard::DestroySpecialBlocksInternal(GameObject* tile) {
    BoardHits::HitSpecialBlock(*this, tile != nullptr ? tile->GetComponent<Tile>() : nullptr);
}

} // namespace Lumora::Game::Common
