/*
 * Prints a handle through Get(), so a stale handle reads "no tile" just as an empty one does.
 */
#include "game/common/tiles/tile_handle.h"

namespace Lumora::Game::Common {

std::ostream& operator<<(std::ostream& out, const TileHandle& handle) {
    if (const Engine::GameObject* object = handle.Get()) {
        return out << "tile '" << object->name << "'";
    }
    return out << "no tile";
}

} // namespace Lumora::Game::Common
