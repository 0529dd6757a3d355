/*
 * Shows one of two objects by whether the player has acted, then either leaves the level or
 * closes.
 */
#include "game/popups/exit_game_popup.h"

#include "core/scene_transition.h"
#include "engine/game_object.h"
#include "game/popups/popup_support.h"

namespace Lumora::Game::Popups {

void ExitGamePopup::Start() {
    Popup::Start();
    const bool acted = PlayerActed;
    if (showWhenPlayerActed != nullptr) {
        showWhenPlayerActed->SetActive(acted);
    }
    if (showWhenPlayerDidNotAct != nullptr) {
        showWhenPlayerDidNotAct->SetActive(!acted);
    }
}

void ExitGamePopup::OnExitButtonPressed() {
    if (leaving_ || IsClosing()) {
        return;
    }
    // Set before the event is raised, so listeners hear of one exit at most, and Resume can no
    // longer close the popup.
    leaving_ = true;
    Support::StopTakingPresses(gameObject());
    // Listeners are told before the scene change is started.
    ExitEvent.Raise();
    if (auto* transition = gameObject().GetComponent<Core::SceneTransition>()) {
        transition->PerformTransition();
    }
}

void ExitGamePopup::OnResumeButtonPressed() {
    if (leaving_) {
        return;
    }
    Close();
}

} // namespace Lumora::Game::Popups
