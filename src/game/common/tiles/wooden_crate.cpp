#include "game/common/tiles/wooden_crate.h"

#include <algorithm>

namespace Lumora::Game::Common {

std::vector<Engine::GameObject*> WoodenCrate::Explode() {
    if (IsLayered && std::max(0, Layer() - 1) != 0) {
        return {};
    }
    return Itself();
}

} // namespace Lumora::Game::Common
