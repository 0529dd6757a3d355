#pragma once

#include "game/common/level/level.h"

#include <string>
#include <vector>

namespace Lumora::Game::Common {

// Bounds on a level, checked before the board allocates anything for it.
inline constexpr int MaxLevelSide = 64;
// The templates show element and block layers 0 to 5.
inline constexpr int MaxLevelLayer = 5;
// Random candies would line up with fewer colours than this.
inline constexpr int MinAvailableColors = 3;

// Why a level that read cleanly still cannot be played, one message per fault; empty when it can.
std::vector<std::string> ValidateLevel(const Level& level);

// "cell (x, y)" for a board of that width, "tiles[i]" when the width does not give one.
std::string CellName(std::size_t index, int width);

} // namespace Lumora::Game::Common
