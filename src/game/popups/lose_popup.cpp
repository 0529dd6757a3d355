/*
 * Sends the close press on to the post-game scene and stops the looping sound before the base
 * class's teardown.
 */
#include "game/popups/lose_popup.h"

#include "core/looping_sound.h"
#include "engine/game_object.h"

namespace Lumora::Game::Popups {

void LosePopup::OnCloseButtonPressed() {
    LeaveToPostGame();
}

void LosePopup::OnDestroy() {
    if (auto* rain = gameObject().GetComponent<Core::LoopingSound>()) {
        rain->Stop();
    }
    EndGamePopup::OnDestroy();
}

} // namespace Lumora::Game::Popups
