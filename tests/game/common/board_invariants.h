#pragma once

// What must hold of a board at rest, whatever was played on it: every cell that is no hole holds
// exactly one active tile that knows its cell (save below a special block, which nothing passes), the
// board's mirrors are in step, and no tile of the pools is active outside the grid.

#include "engine/game_object.h"
#include "game/common/board/game_board.h"
#include "game/common/level/level_tile.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace Lumora::Testing {

inline void ExpectBoardInvariants(const Game::Common::GameBoard& board,
                                  const Game::Common::TilePool& tilePool, const std::string& where) {
    namespace Common = Game::Common;
    SCOPED_TRACE(where);
    const int width = board.Width();
    const int height = board.Height();
    std::unordered_set<const Engine::GameObject*> seen;
    for (int x = 0; x < width; ++x) {
        bool blockAbove = false;
        for (int y = 0; y < height; ++y) {
            const int index = x + y * width;
            const Common::LevelTile* cell = board.level->tiles[static_cast<std::size_t>(index)].get();
            Engine::GameObject* object = board.tiles[static_cast<std::size_t>(index)];
            if (cell != nullptr && cell->IsHole()) {
                EXPECT_EQ(object, nullptr) << "a hole holds a tile at " << x << "," << y;
                continue;
            }
            if (cell != nullptr && cell->elementType != Common::ElementType::None) {
                EXPECT_NE(board.GetElementAt(cell->elementType, index), nullptr)
                    << "an element not shown at " << x << "," << y;
            }
            if (object == nullptr) {
                EXPECT_TRUE(blockAbove) << "empty cell at " << x << "," << y;
                continue;
            }
            EXPECT_TRUE(seen.insert(object).second) << "one tile in two cells, at " << x << "," << y;
            EXPECT_TRUE(object->activeInHierarchy()) << "a pooled-away tile still in cell " << x << "," << y;
            const auto* tile = object->GetComponent<Common::Tile>();
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->x, x);
            EXPECT_EQ(tile->y, y);
            EXPECT_EQ(board.TileComponentAt(x, y), tile) << "mirror out of step at " << x << "," << y;
            const auto color = board.CandyColorAt(x, y);
            EXPECT_EQ(color.has_value(), tile->AsCandy() != nullptr)
                << "colour byte out of step at " << x << "," << y;
            if (color && tile->AsCandy() != nullptr) {
                EXPECT_EQ(*color, tile->AsCandy()->color) << "colour byte out of step at " << x << "," << y;
            }
            if (tile->IsSpecialBlock()) {
                blockAbove = true;
            }
        }
    }
    // Every active tile under the pools stands in a cell.
    std::vector<Common::Tile*> pooledTiles;
    tilePool.gameObject().GetComponentsInChildren<Common::Tile>(pooledTiles, false);
    for (const Common::Tile* tile : pooledTiles) {
        EXPECT_TRUE(seen.count(&tile->gameObject()))
            << "an active tile in no cell: " << tile->gameObject().name;
    }
}

} // namespace Lumora::Testing
