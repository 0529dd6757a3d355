#pragma once

#include "engine/event.h"
#include "engine/run_static.h"

namespace Lumora::Game::Common {

// The statics of the exit popup that the rules touch. The popup class inherits them, so they are
// spelled ExitGamePopup::PlayerActed there and the rules need no popup header.
struct ExitGamePopupBase {
    // Cleared when play starts, set at each action of the player; the exit popup reads it. Per run (see
    // Engine::RunValue): a fresh run starts with it false.
    struct PlayerActedSlot {
        static constexpr const char* Name = "ExitGamePopup::PlayerActed";
        bool value = false;
    };
    static inline Engine::RunValue<PlayerActedSlot> PlayerActed;

    // Raised when the player leaves the game from the exit popup; every bridge reports a loss.
    struct ExitEventSlot {
        static constexpr const char* Name = "ExitGamePopup::ExitEvent";
        Engine::Event<> event;
    };
    static inline Engine::RunEvent<ExitEventSlot> ExitEvent;
};

} // namespace Lumora::Game::Common
