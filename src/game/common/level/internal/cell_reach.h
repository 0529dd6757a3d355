#pragma once

#include "game/common/level/level.h"

#include <vector>

namespace Lumora::Game::Common {

// Where tiles can come once play has begun. Tiles only move within their column, falling through holes
// and past pot flowers; new ones are spawned above the top row. A block that no hit breaks therefore
// closes off the cells below it from every spawn for the rest of the level.
struct CellReach {
    // A block that stays for good: not destructible, and for a pot sprout no water in the level to make
    // it a flower.
    std::vector<bool> blockedForGood;
    // For a cell that no spawned tile can reach, the index of the block that closes it off; -1 for a
    // cell that spawns reach, a hole and a block that stays for good.
    std::vector<int> closedBy;
    // The cell can hold a tile at some time: not a hole, and reached by spawns, or holding a tile at
    // the start, or below a tile of the start that can fall into it.
    std::vector<bool> canHoldTile;
};

// Expects a level that passed ValidateLevel.
CellReach FindCellReach(const Level& level);

} // namespace Lumora::Game::Common
