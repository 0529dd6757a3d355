/*
 * Shows the final score and leads on to the post-game scene through the SceneTransition on the
 * popup's own object.
 */
#include "game/popups/end_game_popup.h"

#include "core/scene_transition.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "game/popups/popup_support.h"

#include <string>

namespace Lumora::Game::Popups {

void EndGamePopup::SetScore(int score) {
    if (scoreText != nullptr) {
        scoreText->text = std::to_string(score);
    }
}

void EndGamePopup::LeaveToPostGame() {
    if (leaving_) {
        return;
    }
    // Never reset: the first press wins, even if the object has no transition to perform.
    leaving_ = true;
    Support::StopTakingPresses(gameObject());
    if (auto* transition = gameObject().GetComponent<Core::SceneTransition>()) {
        transition->PerformTransition();
    }
}

} // namespace Lumora::Game::Popups
