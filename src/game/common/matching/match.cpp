/*
 * Looks a tile up in a match by pointer, in linear time.
 */
#include "game/common/matching/match.h"

#include <algorithm>

namespace Lumora::Game::Common {

bool Match::Contains(const Engine::GameObject* tile) const {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

} // namespace Lumora::Game::Common
