#pragma once

#include "engine/event.h"
#include "engine/run_static.h"

// The static events of the scenes and popups that the bridges listen to. They are declared here, below
// the scenes and popups, so that the bridges and the rules reach them without an upward include; each
// scene or popup class inherits its base, so the events keep their names there (GameScene::WinEvent).
// Per run (see Engine::RunEvent): a fresh run starts with no listeners.
namespace Lumora::Game::Common {

struct GameSceneBase {
    // Raised when all goals are met; the host bridge reports the win.
    struct WinEventSlot {
        static constexpr const char* Name = "GameScene::WinEvent";
        Engine::Event<> event;
    };
    static inline Engine::RunEvent<WinEventSlot> WinEvent;
};

struct NoMovesOrTimePopupBase {
    // Raised when the player gives up in the out-of-moves or out-of-time popup.
    struct ExitEventSlot {
        static constexpr const char* Name = "NoMovesOrTimePopup::ExitEvent";
        Engine::Event<> event;
    };
    static inline Engine::RunEvent<ExitEventSlot> ExitEvent;
};

struct PostGameSceneBase {
    // Raised when the post-game scene starts, after any end of game; the bridge hands control back.
    struct GameFinishedSlot {
        static constexpr const char* Name = "PostGameScene::GameFinished";
        Engine::Event<> event;
    };
    static inline Engine::RunEvent<GameFinishedSlot> GameFinished;
};

struct TapToContinuePopupBase {
    // Raised when the player taps the tap-to-continue popup; the end-of-level award skips ahead.
    struct ContinueTappedSlot {
        static constexpr const char* Name = "TapToContinuePopup::ContinueTapped";
        Engine::Event<> event;
    };
    static inline Engine::RunEvent<ContinueTappedSlot> ContinueTapped;
};

} // namespace Lumora::Game::Common
