#pragma once

#include "game/common/level/level.h"

#include <string>
#include <vector>

namespace Lumora::Game::Common {

// What loads but cannot be played as meant; one message per finding, the level is not refused.
// Expects a level that passed ValidateLevel.
std::vector<std::string> FindLevelWarnings(const Level& level);

} // namespace Lumora::Game::Common
