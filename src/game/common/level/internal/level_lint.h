#pragma once

#include "game/common/level/internal/cell_reach.h"
#include "game/common/level/level.h"

#include <string>
#include <vector>

namespace Lumora::Game::Common {

// Cells that no spawned tile can ever reach, one message for the cells each block closes off.
void WarnClosedOffCells(const Level& level, const CellReach& reach, std::vector<std::string>& warnings);

// Collect and destroy-all goals that ask for more elements, blocks or collectables than the level can
// ever give, or for a kind it can never hold.
void WarnGoalsBeyondSupply(const Level& level, const CellReach& reach, std::vector<std::string>& warnings);

} // namespace Lumora::Game::Common
