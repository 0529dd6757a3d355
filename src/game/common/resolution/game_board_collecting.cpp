/*
 * Takes collectables that have reached the bottom of their columns off the board. The search
 * empties their cells as it finds them; then each object is counted in the game state, scored,
 * shown with an effect and sound, and given back to its pool. The goals are refreshed once at the
 * end.
 */
#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "core/sound_manager.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/tile.h"

#include <vector>

namespace Lumora::Game::Common {

namespace {

// The lowest row of column x holding a tile, or -1.
int BottomRowWithTile(const GameBoard& board, int x) {
    const int width = board.Width();
    if (x < 0 || x >= width) {
        return -1;
    }
    // Rows count downwards, so the search starts at the last one: on a board 5 wide and 4 high,
    // column 2 is read at cells 17, 12, 7 and 2. Empty cells are skipped, so a tile with nothing
    // but gaps below it counts as the bottom one.
    for (int j = board.Height() - 1; j >= 0; --j) {
        const auto index = static_cast<std::size_t>(x + j * width);
        if (index < board.tiles.size() && board.tiles[index] != nullptr) {
            return j;
        }
    }
    return -1;
}

// Beach balls and floaty unicorns leave at the bottom; pot flowers are collected by their own rule.
bool IsCollectedAtTheBottom(const Tile* tile) {
    return tile != nullptr && tile->Kind() == TileKind::Collectable;
}

} // namespace

bool GameBoard::CollectCollectables() {
    const std::vector<GameObject*> collectables = GetAllCollectablesAtTheBottom();
    if (collectables.empty()) {
        return false;
    }
    for (GameObject* collectable : collectables) {
        Collect(collectable);
    }
    RefreshGoals();
    return true;
}

// Not a mere query: the tiles found leave their cells, so the caller must pass each one to
// Collect. At most one per column is taken; another stacked above it waits for a later call.
std::vector<GameBoard::GameObject*> GameBoard::GetAllCollectablesAtTheBottom() {
    std::vector<GameObject*> result;
    const int width = Width();
    for (int x = 0; x < width; ++x) {
        const int row = BottomRowWithTile(*this, x);
        if (row < 0) {
            continue;
        }
        const int index = x + row * width;
        if (!IsCollectedAtTheBottom(TileComponentAtIndex(index))) {
            continue;
        }
        result.push_back(tiles[static_cast<std::size_t>(index)]);
        PutTile(index, nullptr);
    }
    return result;
}

// x is a column; an empty column or one outside the board gives null.
GameBoard::GameObject* GameBoard::GetBottomTileForRow(int x) const {
    const int row = BottomRowWithTile(*this, x);
    return row < 0 ? nullptr : tiles[static_cast<std::size_t>(x + row * Width())];
}

// Judges the kind of tile alone, not where it stands.
bool GameBoard::AutoCollectWhenReachingBottom(GameObject* tile) const {
    return tile != nullptr && IsCollectedAtTheBottom(tile->GetComponent<Tile>());
}

void GameBoard::Collect(GameObject* tile) {
    if (tile == nullptr) {
        return;
    }
    Tile* component = tile->GetComponent<Tile>();
    Collectable* collectable = component != nullptr ? component->AsCollectable() : nullptr;
    if (collectable == nullptr) {
        return;
    }
    gameState.AddCollectable(collectable->type);
    UpdateScore(gameConfig.GetTileScore(*collectable));
    if (fxPool != nullptr && fxPool->collectableExplosion != nullptr) {
        if (GameObject* effect = fxPool->collectableExplosion->GetObject(0)) {
            effect->transform().SetPosition(tile->transform().position());
        }
    }
    Core::SoundManager::Instance().Play("Collectable");
    collectable->Explode();
    // Goes back last, after its type, score and position have been read.
    if (auto* pooled = tile->GetComponent<Core::PooledObject>();
        pooled != nullptr && pooled->pool != nullptr) {
        pooled->pool->ReturnObject(tile, 0);
    }
}

} // namespace Lumora::Game::Common
