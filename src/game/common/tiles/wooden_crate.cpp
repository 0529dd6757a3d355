/*
 * A layered crate adds itself only once no layer remains: Layer() 2 returns early, 1 goes.
 */
#include "game/common/tiles/wooden_crate.h"

#include <algorithm>

namespace Lumora::Game::Common {

void WoodenCrate::ExplodeInto(std::vector<GameObject*>& reached) {
    if (IsLayered && std::max(0, Layer() - 1) != 0) {
        return;
    }
    reached.push_back(&gameObject());
}

} // namespace Lumora::Game::Common
