#pragma once

#include "game/common/level/level.h"

namespace Lumora::Game::Common {

// A separate copy of a level with its own cells and goals, so that a restart can start from the level
// as it was read without reading the document again (the board changes its level in place as it
// plays). Throws std::logic_error for a cell or goal class the copy does not know.
Level CopyLevel(const Level& level);

} // namespace Lumora::Game::Common
