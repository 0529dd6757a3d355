/*
 * Reads and writes the grid, whose cells are numbered row by row as x + y * width. PutTile updates
 * the object list, its component and colour mirrors, the sand count and the board version in one
 * step. Lookups that start from a tile use the coordinates on its component, so they hold only
 * while those agree with the grid. Elements live apart, in one map per type, made on first use and
 * keyed by cell index. ReserveForMoves prepares the lists a move fills, and LateUpdate counts down
 * to placing the tiles.
 */
#include "game/common/board/game_board.h"

#include "assets/load_asset_slot.h"
#include "core/object_pool.h"
#include "core/sound_manager.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/sprite.h"
#include "engine/transform.h"
#include "game/common/board/ihighlightable.h"
#include "game/common/matching/combo_detector.h"
#include "game/common/matching/internal/match_pass.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/enum_names.h"

#include <algorithm>
#include <cstdlib>

namespace Lumora::Game::Common {

GameBoard::GameBoard()
    : comboDetector(std::make_unique<ComboDetector>()), matchPass_(std::make_unique<MatchPass>()) {}

// The header only forward-declares ComboDetector, MatchPass and TileFactory, and unique_ptr needs
// the full types to delete them, so the destructor has to be defined here, where they are
// included.
GameBoard::~GameBoard() = default;

void GameBoard::ReserveForMoves() {
    const int width = Width();
    const int height = Height();
    // A 9 by 9 board gives 81 cells and a `longest` of 18, so room for 162 swaps and 38 preload
    // tiles. Clamping at 0 keeps a negative size from becoming a huge std::size_t.
    const auto cells = static_cast<std::size_t>(std::max(0, width) * std::max(0, height));
    const auto longest = static_cast<std::size_t>(std::max(0, width) + std::max(0, height));
    matchPass_->Reserve(width, height);
    // Every cell has two swaps at most: with the cell to its right and the one below.
    possibleSwaps.reserve(2 * cells, cells);
    searchedSwaps_.reserve(2 * cells);
    preloadSeen_.reserve(4 * cells);
    // The tiles of one swap: the two lines through each of its cells.
    preloadTiles_.reserve(2 * longest + 2);
    // A hint shows the tiles of one swap's first line, or a colour bomb and its neighbour.
    suggestedMatch.reserve(2 * longest + 2);
    // Passes, delayed explosions and fall sounds under way at once: a few each.
    gravityRoutines_.reserve(8);
    delayedExplosionRoutines_.reserve(8);
    swapLandings_.reserve(2);
    // The particle effects of one spawn effect object.
    spawnParticles_.reserve(8);
}

// ---- grid and index ----

GameBoard::GameObject* GameBoard::GetTile(int x, int y, const TileCondition& condition) const {
    if (!level || x < 0 || y < 0 || x >= level->width || y >= level->height) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(x + y * level->width);
    // While the fill is still building the list, cells not yet placed read as empty.
    if (index >= tiles.size()) {
        return nullptr;
    }
    GameObject* tile = tiles[index];
    // The condition is not called for an empty cell. Callers get the same null for a cell off the
    // board, an empty one and one whose tile the condition refuses.
    if (tile != nullptr && condition && !condition(tile)) {
        return nullptr;
    }
    return tile;
}

void GameBoard::SetTile(GameObject* tile, int x, int y) {
    // Checking the index alone would not do: on a board 9 wide, x = 9, y = 0 gives index 9, which
    // is the cell at x = 0, y = 1.
    if (!level || x < 0 || y < 0 || x >= level->width || y >= level->height) {
        return;
    }
    PutTile(x + y * level->width, tile);
}

void GameBoard::PutTile(int index, GameObject* tile) {
    if (index < 0) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    // Only the length of `tiles` is tested, while the mirrors are indexed by the same number
    // below. Code that clears or resizes one of the four lists must therefore do the same to the
    // others.
    if (i >= tiles.size()) {
        tiles.resize(i + 1, nullptr);
        tileComponents_.resize(i + 1, nullptr);
        candyColors_.resize(i + 1, NoCandy);
        candyColorBits_.resize(i + 1, 0);
    }
    tiles[i] = tile;
    // Goes up even when the same tile is put back; a search remembered by version is then at worst
    // repeated.
    ++boardVersion_;
    Tile* component = tile != nullptr ? tile->GetComponent<Tile>() : nullptr;
    // The leaving tile is read from the mirror before the mirror is overwritten, so its component
    // must still exist here. Sand replaced by sand takes one off and adds one, leaving the count
    // as it was.
    if (const Tile* leaving = tileComponents_[i]; leaving != nullptr && leaving->Kind() == TileKind::Sand) {
        --sandCells_;
    }
    if (component != nullptr && component->Kind() == TileKind::Sand) {
        ++sandCells_;
    }
    tileComponents_[i] = component;
    // A pooled object keeps its kind and colour for life, so the colour is known from here on.
    const Candy* candy = component != nullptr ? component->AsCandy() : nullptr;
    candyColors_[i] = candy != nullptr ? static_cast<std::int8_t>(candy->color) : NoCandy;
    static_assert(CandyColorCount <= 8, "a colour bit fits a byte");
    // A colour of value 3 is stored as 3 in the colour mirror and as 1 << 3 = 8 here. A cell
    // without a candy holds 0, which shares no bit with a colour mask.
    candyColorBits_[i] =
        candy != nullptr ? static_cast<std::uint8_t>(1u << static_cast<unsigned>(candy->color)) : 0;
}

int GameBoard::GetIndexForTile(const Tile* tile) const {
    if (tile == nullptr || !level) {
        return -1;
    }
    // On a board 9 wide, a tile at x = 2, y = 3 gives 2 + 3 * 9 = 29. The coordinates are not
    // checked against the grid, so a caller must test the range before it indexes a list with the
    // result.
    return tile->x + tile->y * level->width;
}

int GameBoard::GetIndexForTile(const GameObject* tile) const {
    if (tile == nullptr) {
        return -1;
    }
    return GetIndexForTile(tile->GetComponent<Tile>());
}

std::vector<GameBoard::GameObject*> GameBoard::GetNeighbourTiles(GameObject* tile,
                                                                 const TileCondition& condition) const {
    std::vector<GameObject*> result;
    const Tile* component = tile != nullptr ? tile->GetComponent<Tile>() : nullptr;
    if (component == nullptr) {
        return result;
    }
    const int x = component->x;
    const int y = component->y;
    result.reserve(4);
    // The order is fixed: left, right, below, above. A missing or refused neighbour stays in the
    // list as null, so callers must test each entry; the list is empty only when the given object
    // has no tile component.
    result.push_back(GetTile(x - 1, y, condition));
    result.push_back(GetTile(x + 1, y, condition));
    result.push_back(GetTile(x, y + 1, condition));
    result.push_back(GetTile(x, y - 1, condition));
    return result;
}

bool GameBoard::TileHasElement(GameObject* tile, ElementType elementType) const {
    return IsElementInTileOfType(tile, elementType);
}

bool GameBoard::IsElementInTileOfType(GameObject* tile, ElementType type) const {
    const int index = GetIndexForTile(tile);
    if (index < 0 || !level || static_cast<std::size_t>(index) >= level->tiles.size()) {
        return false;
    }
    const LevelTile* cell = level->tiles[static_cast<std::size_t>(index)].get();
    // Asked about ElementType::None, this is true for a cell that carries no element, whereas a
    // null cell gives false for every type.
    return cell != nullptr && cell->elementType == type;
}

bool GameBoard::IsElementTile(GameObject* tile) const {
    if (tile == nullptr) {
        return false;
    }
    const int index = GetIndexForTile(tile);
    if (index < 0 || !level || static_cast<std::size_t>(index) >= level->tiles.size()) {
        return false;
    }
    const LevelTile* cell = level->tiles[static_cast<std::size_t>(index)].get();
    return cell != nullptr && cell->elementType != ElementType::None;
}

GameBoard::GameObject* GameBoard::GetElementAt(ElementType type, int index) const {
    // The type's value is the array index and is not range-checked, so the array needs a slot for
    // each type passed in.
    const auto& byIndex = _elementsTilesByIndex[static_cast<std::size_t>(type)];
    if (!byIndex) {
        return nullptr;
    }
    const auto it = byIndex->find(index);
    return it != byIndex->end() ? it->second : nullptr;
}

// Visits the cell's tile, background and element in that order. One that is absent or has no
// IHighlightable is passed over, and the others still get their call.
void GameBoard::RunForHighlightableAt(int x, int y, const std::function<void(IHighlightable&)>& toRun) {
    if (!level || x < 0 || y < 0 || x >= level->width || y >= level->height) {
        return;
    }
    const int index = x + y * level->width;
    const auto visit = [&toRun](GameObject* object) {
        if (object == nullptr) {
            return;
        }
        if (auto* highlightable = object->GetComponent<IHighlightable>()) {
            toRun(*highlightable);
        }
    };
    visit(GetTile(x, y));
    if (static_cast<std::size_t>(index) < bgTiles.size()) {
        visit(bgTiles[static_cast<std::size_t>(index)]);
    }
    // Needs level->tiles to have an entry for each grid cell, though the entry itself may be null.
    const LevelTile* cell = level->tiles[static_cast<std::size_t>(index)].get();
    if (cell != nullptr && cell->elementType != ElementType::None) {
        visit(GetElementAt(cell->elementType, index));
    }
}

void GameBoard::HighlightAt(int x, int y) {
    RunForHighlightableAt(x, y, [](IHighlightable& part) { part.Highlight(); });
}

void GameBoard::UnhighlightAt(int x, int y) {
    RunForHighlightableAt(x, y, [](IHighlightable& part) { part.Unhighlight(); });
}

// ---- life cycle ----

void GameBoard::Start() {
    if (!gameSounds.empty()) {
        Core::SoundManager::Instance().RegisterClips(gameSounds);
        soundsRegistered_ = true;
    }
}

void GameBoard::OnDestroy() {
    // The flag limits removal to a board that did register its clips. The same list is handed
    // back, so `gameSounds` must not change after Start.
    if (soundsRegistered_) {
        Core::SoundManager::Instance().RemoveClips(gameSounds);
        soundsRegistered_ = false;
    }
}

std::uint64_t GameBoard::NextFrameDue(std::uint64_t lastFrame) const {
    // At 0 a frame is still needed, since that is the one that places the tiles; only a negative
    // counter means there is nothing left to do.
    return updatedPositionsIn >= 0 ? lastFrame + 1 : Engine::Clock::Never;
}

// From the starting value 1, the first call goes to 0 and disables the tile pool; the second goes
// to -1, enables it again and places the tiles. Later calls do nothing until the counter is set to
// 0 or more.
void GameBoard::LateUpdate() {
    if (updatedPositionsIn > 0) {
        --updatedPositionsIn;
        if (tilePool != nullptr) {
            tilePool->SetEnabled(false);
        }
    } else if (updatedPositionsIn == 0) {
        updatedPositionsIn = -1;
        if (tilePool != nullptr) {
            tilePool->SetEnabled(true);
        }
        UpdateTilePosition();
    }
}

// ---- element dictionary and drawing order ----

bool GameBoard::AddElementToDictionary(ElementType elementType, int idx, GameObject* element) {
    auto& byIndex = _elementsTilesByIndex[static_cast<std::size_t>(elementType)];
    if (!byIndex) {
        byIndex = std::make_unique<std::unordered_map<int, GameObject*>>();
    }
    if (byIndex->emplace(idx, element).second) {
        return true;
    }
    // A second object for the same cell is the caller's mistake: the first one stays, and the second
    // goes back to its pool, as nothing could reach it on the board to hit it or take it back.
    Engine::Log::Error("A second {} element for cell index {} is refused; it goes back to its pool",
                       EnumName(elementType), idx);
    if (element != nullptr) {
        if (auto* pooled = element->GetComponent<Core::PooledObject>();
            pooled != nullptr && pooled->pool != nullptr) {
            pooled->pool->ReturnObject(element, 0);
        } else {
            // With no pool to take it back, the object is only made inactive; it is not destroyed
            // here.
            element->SetActive(false);
        }
    }
    return false;
}

void GameBoard::SetDrawingOrderAfterLoading(GameObject* object, int order) {
    if (object == nullptr) {
        return;
    }
    // The order is captured by value because a load slot may run this after the function has
    // returned. The object comes in as an argument, so no pointer to it is kept here.
    const auto setOrder = [order](GameObject& target) {
        if (auto* sprite = target.GetComponentInChildren<Engine::Sprite>(true)) {
            sprite->sortingOrder = order;
        }
    };
    if (auto* slot = object->GetComponent<Assets::LoadAssetSlot>()) {
        slot->RunAfterLoading(setOrder);
    } else {
        setOrder(*object);
    }
}

} // namespace Lumora::Game::Common
