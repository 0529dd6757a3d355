#pragma once

namespace Lumora::Game::Scenes {

// Puts back every static of the game (shared events, the current bridge, the exit popup's flag, the
// manager, the asset-slot counter, the sound manager, the pointer), so that a new game, a scenario or
// a test starts from nothing the previous one left.
void ResetGameStatics();

} // namespace Lumora::Game::Scenes
