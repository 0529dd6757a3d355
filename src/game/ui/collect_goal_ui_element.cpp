/*
 * Shows a counting goal as a picture and a number that is rewritten whenever the collected amount
 * changes. The base class decides when an update or completion is due; the overrides here add the
 * text and its animation.
 */
#include "game/ui/collect_goal_ui_element.h"

#include "engine/image.h"
#include "engine/text.h"
#include "game/common/sprites/match3_sprites_binder.h"
#include "game/common/state/goals.h"

namespace Lumora::Game::UI {

void CollectGoalUIElement::Fill(const Common::Goal* goal, const Common::Match3SpritesBinder& spritesBinder,
                                const Common::GameState&) {
    currentGoal = goal;
    if (image != nullptr) {
        image->sprite = spritesBinder.GetGoalSprite(goal);
    }
    targetAmount = goal != nullptr ? goal->GoalAmount() : 0;
    if (amountText != nullptr) {
        amountText->text = AmountText();
    }
}

std::string CollectGoalUIElement::AmountText() const {
    if (showTargetAmount) {
        return std::to_string(currentAmount) + "/" + std::to_string(targetAmount);
    }
    // Widened before subtracting, so that the difference cannot overflow 32 bits. With 3 of 10
    // collected this gives "7".
    return std::to_string(static_cast<long long>(targetAmount) - currentAmount);
}

void CollectGoalUIElement::UpdateCurrentAmount(int stateAmount) {
    BaseGoalUIElement::UpdateCurrentAmount(stateAmount);
    if (amountText != nullptr) {
        // Written before the base class caps the amount: 12 of 10 gives "-2" for a moment, but
        // completion follows in the same UpdateGoal call and hides the text.
        amountText->text = AmountText();
    }
    TriggerPart(amountText, GoalAchievedTrigger);
}

void CollectGoalUIElement::SetCompletedTick(bool completed) {
    ShowPart(amountText, !completed);
    BaseGoalUIElement::SetCompletedTick(completed);
}

} // namespace Lumora::Game::UI
