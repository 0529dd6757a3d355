#pragma once

#include "core/popup.h"
#include "game/common/bridge/exit_game_popup_base.h"

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Popups {

// Asks whether to leave the level: "Exit" raises ExitEvent (every bridge reports a loss) and changes to
// the post-game scene; "Resume" and "Close" close it. What it shows depends on whether the player has
// acted in this game (leaving then costs a life).
class ExitGamePopup : public Core::Popup, public Common::ExitGamePopupBase {
public:
    static constexpr const char* Path = "Popups/ExitGamePopup";

    Engine::GameObject* showWhenPlayerActed = nullptr;
    Engine::GameObject* showWhenPlayerDidNotAct = nullptr;

    void OnExitButtonPressed();
    void OnResumeButtonPressed();

protected:
    void Start() override;

private:
    // The player leaves once, however often the button is pressed before the scene changes.
    bool leaving_ = false;
};

} // namespace Lumora::Game::Popups
