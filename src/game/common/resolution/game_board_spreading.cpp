#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "core/sound_manager.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "game/common/board/game_board.h"
#include "game/common/level/level_tile.h"
#include "game/common/resolution/random_tile_sequence.h"
#include "game/common/tiles/tile.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace Lumora::Game::Common {

namespace {

using Engine::GameObject;

void ReturnToPool(GameObject& object) {
    if (auto* pooled = object.GetComponent<Core::PooledObject>();
        pooled != nullptr && pooled->pool != nullptr) {
        pooled->pool->ReturnObject(&object, 0);
    }
}

bool Contains(const std::vector<GameObject*>& list, const GameObject* tile) {
    return std::find(list.begin(), list.end(), tile) != list.end();
}

// The level cell of a board index, or null when the index is outside the level's cells.
LevelTile* LevelCellAt(const GameBoard& board, int index) {
    if (!board.level || index < 0 || static_cast<std::size_t>(index) >= board.level->tiles.size()) {
        return nullptr;
    }
    return board.level->tiles[static_cast<std::size_t>(index)].get();
}

// Whether a neighbour of a sand block can turn into sand: a tile on a cell without an element that is
// neither a special block nor a collectable.
bool SandCanTakeOver(const GameBoard& board, GameObject* neighbour) {
    if (neighbour == nullptr || board.IsElementTile(neighbour)) {
        return false;
    }
    const Tile* tile = neighbour->GetComponent<Tile>();
    return tile != nullptr && !tile->IsSpecialBlock() && !tile->IsCollectable();
}

// One level of the walk over the tiles a match involves: what a listed tile brings into the match, and
// how far it is taken.
struct InvolvedFrame {
    std::vector<GameObject*> inMatch;
    std::size_t next = 0;
};

} // namespace

GameObject* RandomTileSequence::FindFrom(std::size_t& position) const {
    const std::vector<GameObject*>& tiles = board_->tiles;
    for (; position < order_.size(); ++position) {
        const auto index = static_cast<std::size_t>(order_[position]);
        GameObject* tile = index < tiles.size() ? tiles[index] : nullptr;
        if (tile != nullptr && (!filter_ || filter_(tile))) {
            return tile;
        }
    }
    return nullptr;
}

// ---- sand ----

RandomTileSequence GameBoard::RandomTilesThatFit(TileCondition filter) {
    std::vector<int> order(static_cast<std::size_t>(Width() * Height()));
    std::iota(order.begin(), order.end(), 0);
    // Fisher-Yates: each position from the last down to the second takes a uniformly chosen entry of
    // those not yet placed.
    for (int n = static_cast<int>(order.size()); n >= 2; --n) {
        const int k = shuffleRandom.Range(0, n);
        std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(n - 1)]);
    }
    return RandomTileSequence(*this, std::move(order), std::move(filter));
}

void GameBoard::ExpandSand() {
    if (explodedSand || !level) {
        return;
    }
    // Sand only ever comes from sand, so a board without any has nothing to order: skipping the
    // shuffle leaves its source unused where no call after it could tell (most boards, every move). The
    // board counts its sand cells as they are written.
    if (sandCells_ == 0) {
        return;
    }
    const RandomTileSequence sandTiles = RandomTilesThatFit([](GameObject* tile) {
        const Tile* component = tile->GetComponent<Tile>();
        return component != nullptr && component->Kind() == TileKind::Sand;
    });
    for (GameObject* sand : sandTiles) {
        GameObject* target = nullptr;
        for (GameObject* neighbour : GetNeighbourTiles(sand)) {
            if (SandCanTakeOver(*this, neighbour)) {
                target = neighbour;
                break;
            }
        }
        if (target == nullptr) {
            continue;
        }
        const Tile* taken = target->GetComponent<Tile>();
        CreateSand(taken->x, taken->y);
        // Swallowed, not destroyed: it counts for no goal and scores nothing.
        ReturnToPool(*target);
        gameState.OnSpecialBlockExpand(SpecialBlockType::Sand, 1);
        Core::SoundManager::Instance().Play("SandExpand");
        return;
    }
}

// ---- water ----

void GameBoard::CheckTilesToExpandWater(const std::vector<GameObject*>& explodedTiles) {
    if (!CanExpandWater(explodedTiles)) {
        return;
    }
    std::vector<GameObject*> tilesToExpandWater;
    for (GameObject* tile : explodedTiles) {
        FindAllTilesInvolvedInMatch(tile, tilesToExpandWater);
    }
    ExpandWaterOverTiles(tilesToExpandWater);
}

bool GameBoard::CanExpandWater(const std::vector<GameObject*>& explodedTiles) const {
    return std::any_of(explodedTiles.begin(), explodedTiles.end(), [this](GameObject* tile) {
        const LevelTile* cell = LevelCellAt(*this, GetIndexForTile(tile));
        return cell != nullptr && cell->elementType == ElementType::Water;
    });
}

void GameBoard::FindAllTilesInvolvedInMatch(GameObject* tile, std::vector<GameObject*>& tilesToExpandWater) {
    // Depth first, as a recursion over GetTilesInMatch would go, but with an explicit stack: a chain of
    // striped candies on a big board must not exhaust the call stack.
    std::vector<InvolvedFrame> frames;
    const auto visit = [&](GameObject* object) {
        if (object == nullptr || Contains(tilesToExpandWater, object)) {
            return;
        }
        Tile* component = object->GetComponent<Tile>();
        if (component == nullptr) {
            return;
        }
        tilesToExpandWater.push_back(object);
        IncludePotSproutNeighbours(object, tilesToExpandWater);
        frames.push_back(InvolvedFrame{component->GetTilesInMatch(), 0});
    };
    visit(tile);
    while (!frames.empty()) {
        InvolvedFrame& top = frames.back();
        if (top.next >= top.inMatch.size()) {
            frames.pop_back();
            continue;
        }
        visit(top.inMatch[top.next++]);
    }
}

void GameBoard::IncludePotSproutNeighbours(GameObject* tile, std::vector<GameObject*>& tilesToExpandWater) {
    // Appended, not walked: a sprout brings nothing further into the match.
    for (GameObject* neighbour : GetNeighbourTiles(tile)) {
        if (neighbour == nullptr || Contains(tilesToExpandWater, neighbour)) {
            continue;
        }
        const Tile* component = neighbour->GetComponent<Tile>();
        if (component != nullptr && component->Kind() == TileKind::PotSprout) {
            tilesToExpandWater.push_back(neighbour);
        }
    }
}

void GameBoard::ExpandWaterOverTiles(const std::vector<GameObject*>& tilesToExpandWater) {
    for (GameObject* object : tilesToExpandWater) {
        Tile* tile = object != nullptr ? object->GetComponent<Tile>() : nullptr;
        const int idx = GetIndexForTile(tile);
        LevelTile* cell = LevelCellAt(*this, idx);
        if (cell == nullptr || cell->elementType != ElementType::None || !tile->CanContainWater()) {
            continue;
        }
        CreateWater(idx, object->transform().position().xy());
        cell->elementType = ElementType::Water;
        gameState.OnElementExpand(ElementType::Water, 1);
        if (tile->CanCreatePotFlower()) {
            const int x = tile->x;
            const int y = tile->y;
            ReturnToPool(*object);
            AddPotFlower(CreatePotFlower(x, y));
        }
        Core::SoundManager::Instance().Play("WaterExpand");
    }
}

void GameBoard::SetTilesToExpandWaterInCombo(GameObject* tile) {
    std::vector<GameObject*> tilesToExpandWater;
    FindAllTilesInvolvedInMatch(tile, tilesToExpandWater);
    ExpandWaterOverTiles(tilesToExpandWater);
}

void GameBoard::ExpandWaterInCombo(GameObject* tile) {
    if (tile != nullptr) {
        ExpandWaterOverTiles({tile});
    }
}

// ---- pot flowers ----

void GameBoard::AddPotFlower(GameObject* potFlower) {
    if (potFlower != nullptr && !Contains(potFlowers, potFlower)) {
        potFlowers.push_back(potFlower);
    }
}

bool GameBoard::CollectPotFlowers() {
    if (potFlowers.empty()) {
        return false;
    }
    // Emptied before collecting: a flower collected goes back to its pool and must not be met again.
    std::vector<GameObject*> flowers = std::move(potFlowers);
    potFlowers.clear();
    for (auto it = flowers.rbegin(); it != flowers.rend(); ++it) {
        const Tile* flower = (*it)->GetComponent<Tile>();
        const int idx = GetIndexForTile(flower);
        if (idx < 0 || static_cast<std::size_t>(idx) >= tiles.size()) {
            continue;
        }
        // Only a flower still standing in its cell: one taken off meanwhile was already given back.
        if (TileComponentAtIndex(idx) != flower) {
            continue;
        }
        Collect(*it);
        PutTile(idx, nullptr);
        RefreshGoals();
    }
    return true;
}

} // namespace Lumora::Game::Common
