#include "game/ui/score_goal_ui_element.h"

#include "engine/localization.h"
#include "engine/text.h"
#include "game/common/state/goals.h"

namespace Lumora::Game::UI {

void ScoreGoalUIElement::Fill(const Common::Goal* goal, const Common::Match3SpritesBinder&,
                              const Common::GameState&) {
    currentGoal = goal;
    targetAmount = goal != nullptr ? goal->GoalAmount() : 0;
    if (amountText != nullptr) {
        amountText->text = std::to_string(targetAmount);
    }
    // The label's text is "{0} points" of the locale: the score to reach goes in.
    if (scorePointsText != nullptr) {
        scorePointsText->text =
            Engine::Localization::Current().GetString(POINTS_KEY, {std::to_string(targetAmount)});
    }
}

} // namespace Lumora::Game::UI
