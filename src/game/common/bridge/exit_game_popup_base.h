#pragma once

#include "engine/event.h"

namespace Lumora::Game::Common {

// The statics of the exit popup that the rules touch. The popup class inherits them, so they are
// spelled ExitGamePopup::PlayerActed there and the rules need no popup header.
struct ExitGamePopupBase {
    // Cleared when play starts, set at each action of the player; the exit popup reads it.
    static inline bool PlayerActed = false;
};

} // namespace Lumora::Game::Common
