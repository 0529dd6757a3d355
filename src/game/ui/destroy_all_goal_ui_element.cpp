/*
 * Shows a count that falls to zero, taken directly from the game state. Unlike the base class it
 * uses neither targetAmount nor currentAmount: the goal is met when the state's amount is 0. Fill
 * runs the first update itself, so the number and a possible tick are there at once.
 */
#include "game/ui/destroy_all_goal_ui_element.h"

#include "engine/image.h"
#include "engine/localization.h"
#include "engine/text.h"
#include "game/common/sprites/match3_sprites_binder.h"
#include "game/common/state/game_state.h"

namespace Lumora::Game::UI {

void DestroyAllGoalUIElement::Fill(const Common::Goal* goal, const Common::Match3SpritesBinder& spritesBinder,
                                   const Common::GameState& state) {
    currentGoal = goal;
    if (image != nullptr) {
        image->sprite = spritesBinder.GetGoalSprite(goal);
    }
    // An empty optional differs from every number, so the update below writes the text even when
    // the amount is the one shown before.
    shownAmount_.reset();
    UpdateGoal(state);
}

void DestroyAllGoalUIElement::UpdateGoal(const Common::GameState& state) {
    const int amount = state.GetGoalStateAmount(currentGoal);
    if (shownAmount_ != amount) {
        shownAmount_ = amount;
        if (amountText != nullptr) {
            amountText->text =
                Engine::FormatNumber(amount, "N0", Engine::Localization::Current().SelectedLocale());
        }
    }
    // Outside the check for a changed number; IsCompleted keeps the tick and its sound from
    // repeating while the amount stays 0.
    if (!IsCompleted() && amount == 0) {
        SetCompletedTick(true);
    }
}

void DestroyAllGoalUIElement::SetCompletedTick(bool completed) {
    BaseGoalUIElement::SetCompletedTick(completed);
    ShowPart(amountText, !completed);
    if (completed) {
        TriggerPart(image, GoalAchievedTrigger);
    }
}

} // namespace Lumora::Game::UI
