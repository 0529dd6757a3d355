/*
 * Resolves a swap of two striped candies, or of a wrapped and a striped one, by clearing whole
 * rows and columns around tileB's cell. Each Resolve gathers the tiles of its rows and then of its
 * columns in the list the board lends through ComboTiles, asking for a line effect per tile on the
 * way. ExplodeListed then turns that list into handles, explodes the tiles in the order gathered
 * and applies gravity once at the end.
 */
#include "game/common/matching/striped_candy_combos.h"

#include "core/object_pool.h"
#include "core/sound_manager.h"
#include "engine/game_object.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/tiles/tile.h"
#include "game/common/tiles/tile_handle.h"

#include <algorithm>

namespace Lumora::Game::Common {

namespace {

using Engine::GameObject;

// The effect is optional: without a pool or a pooled object nothing is shown, and the tile is
// still listed and exploded.
void ShowLineEffect(FxPool& fxPool, StripeDirection direction, const GameObject& tile) {
    if (Core::ObjectPool* pool = fxPool.GetStripedCandyExplosionPool(direction)) {
        if (GameObject* effect = pool->GetObject(0)) {
            effect->transform().SetPosition(tile.transform().position());
        }
    }
}

// Needs no duplicate test: rows are gathered first, into a cleared list, and no two of them share
// a cell.
void ExplodeRowOf(GameBoard& board, FxPool& fxPool, std::vector<GameObject*>& tilesToExplode, int y) {
    for (int i = 0; i < board.Width(); ++i) {
        if (GameObject* tile = board.GetTile(i, y)) {
            tilesToExplode.push_back(tile);
            ShowLineEffect(fxPool, StripeDirection::Horizontal, *tile);
        }
    }
}

void ExplodeColumnOf(GameBoard& board, FxPool& fxPool, std::vector<GameObject*>& tilesToExplode, int x) {
    for (int j = 0; j < board.Height(); ++j) {
        GameObject* tile = board.GetTile(x, j);
        if (tile == nullptr) {
            continue;
        }
        // A tile where a gathered row crosses is listed already. On a full 9 x 9 board one row and
        // one column list 17 tiles, not 18.
        if (std::find(tilesToExplode.begin(), tilesToExplode.end(), tile) == tilesToExplode.end()) {
            tilesToExplode.push_back(tile);
        }
        // Outside the duplicate test, so a tile at a crossing asks for a vertical effect besides
        // its horizontal one.
        ShowLineEffect(fxPool, StripeDirection::Vertical, *tile);
    }
}

// Takes the listed tiles off one by one, water first where the swap stood on it, then plays the lines'
// sound and lets the board fall.
void ExplodeListed(GameBoard& board, const std::vector<GameObject*>& tilesToExplode, bool expandWater) {
    // As handles: a block hit on the way goes back to its pool and may come out again as another listed
    // cell's block, which its old entry must not reach.
    std::vector<TileHandle>& listed = board.ComboHandles();
    listed.assign(tilesToExplode.begin(), tilesToExplode.end());
    for (const TileHandle& entry : listed) {
        if (expandWater) {
            board.SetTilesToExpandWaterInCombo(entry.Get());
        }
        board.SolveSingleTileExplosion(entry.Get(), false);
    }
    Core::SoundManager::Instance().Play("LineVerticalHorizontal");
    // Waits for the whole list, which was gathered from the board as it stood before anything
    // fell.
    board.ApplyGravity(true);
}

} // namespace

void TwoStripedCandyCombo::ExplodeRow(GameBoard& board, FxPool& fxPool,
                                      std::vector<GameObject*>& tilesToExplode, int y) {
    ExplodeRowOf(board, fxPool, tilesToExplode, y);
}

void TwoStripedCandyCombo::ExplodeColumn(GameBoard& board, FxPool& fxPool,
                                         std::vector<GameObject*>& tilesToExplode, int x) {
    ExplodeColumnOf(board, fxPool, tilesToExplode, x);
}

void WrappedWithStripedCandyCombo::ExplodeRow(GameBoard& board, FxPool& fxPool,
                                              std::vector<GameObject*>& tilesToExplode, int y) {
    ExplodeRowOf(board, fxPool, tilesToExplode, y);
}

void WrappedWithStripedCandyCombo::ExplodeColumn(GameBoard& board, FxPool& fxPool,
                                                 std::vector<GameObject*>& tilesToExplode, int x) {
    ExplodeColumnOf(board, fxPool, tilesToExplode, x);
}

void TwoStripedCandyCombo::Resolve(GameBoard& board, std::vector<GameObject*>&, FxPool& fxPool,
                                   bool expandWater) {
    const int x = tileB->x;
    const int y = tileB->y;
    std::vector<GameObject*>& tilesToExplode = board.ComboTiles();
    // The list belongs to the board and outlives this call: leftover entries would be exploded
    // too, and would pass for duplicates in the column step.
    tilesToExplode.clear();
    ExplodeRow(board, fxPool, tilesToExplode, y);
    ExplodeColumn(board, fxPool, tilesToExplode, x);
    ExplodeListed(board, tilesToExplode, expandWater);
}

void WrappedWithStripedCandyCombo::Resolve(GameBoard& board, std::vector<GameObject*>&, FxPool& fxPool,
                                           bool expandWater) {
    const int x = tileB->x;
    const int y = tileB->y;
    std::vector<GameObject*>& tilesToExplode = board.ComboTiles();
    tilesToExplode.clear();
    // Rows and columns off the board hold no tile.
    for (int row = y - 1; row <= y + 1; ++row) {
        ExplodeRow(board, fxPool, tilesToExplode, row);
    }
    // On a full 9 x 9 board with tileB at (4, 4), the rows list 27 tiles and the columns add 18,
    // 45 in all; at (0, 0) it is 18 and 14.
    for (int column = x - 1; column <= x + 1; ++column) {
        ExplodeColumn(board, fxPool, tilesToExplode, column);
    }
    ExplodeListed(board, tilesToExplode, expandWater);
}

} // namespace Lumora::Game::Common
