#pragma once

#include <optional>
#include <string>

namespace Lumora::App {

// Fills the level's starting board the way the game does, for several seeds, and tells when a fill
// leaves the player no usable move (the game would regenerate the board at once). Nothing is said for a
// level whose every fill has a move. Expects a level that reads cleanly.
std::optional<std::string> FindStartingBoardWithoutMove(const std::string& levelText);

} // namespace Lumora::App
