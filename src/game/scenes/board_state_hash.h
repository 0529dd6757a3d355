#pragma once

#include <cstdint>

namespace Lumora::Game::Common {
class GameBoard;
}

namespace Lumora::Game::Scenes {

// One number for everything a player sees of the board and everything play depends on next: each
// cell's tile (class, colour, stripe direction, layer), element and layer, the score, the counts that
// goals read, the limit and the cascade count. Equal boards give equal hashes on every platform, so
// the determinism test, replays and bots compare runs with it.
std::uint64_t BoardStateHash(const Common::GameBoard& board);

} // namespace Lumora::Game::Scenes
