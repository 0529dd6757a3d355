/*
 * Carries the course of a goal element from hidden marks to a single completion. UpdateGoal reads
 * the goal's amount from the game state, passes a changed one to the virtual UpdateCurrentAmount
 * and, at the target, to the virtual SetCompletedTick, so derived elements can add their text and
 * animations at either step.
 */
#include "game/ui/base_goal_ui_element.h"

#include "core/sound_manager.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "game/common/state/game_state.h"

namespace Lumora::Game::UI {

void ShowPart(Engine::Component* part, bool shown) {
    if (part != nullptr) {
        part->gameObject().SetActive(shown);
    }
}

void TriggerPart(Engine::Component* part, const char* trigger) {
    if (part == nullptr) {
        return;
    }
    if (auto* animator = part->gameObject().GetComponent<Engine::Animator>()) {
        animator->SetTrigger(trigger);
    }
}

void BaseGoalUIElement::Awake() {
    ShowPart(tickImage, false);
    ShowPart(crossImage, false);
}

void BaseGoalUIElement::Fill(const Common::Goal* goal, const Common::Match3SpritesBinder&,
                             const Common::GameState&) {
    currentGoal = goal;
}

void BaseGoalUIElement::UpdateGoal(const Common::GameState& state) {
    const std::int32_t amount = state.GetGoalStateAmount(currentGoal);
    // An unchanged amount stops here, so derived elements do not replay their animation after
    // steps that collected nothing.
    if (isCompleted_ || amount == currentAmount) {
        return;
    }
    UpdateCurrentAmount(amount);
    if (currentAmount >= targetAmount) {
        // Collecting may overshoot: 12 of 10 is kept as 10.
        currentAmount = targetAmount;
        SetCompletedTick(true);
    }
}

void BaseGoalUIElement::UpdateCurrentAmount(int stateAmount) {
    currentAmount = stateAmount;
}

void BaseGoalUIElement::SetCompletedTick(bool completed) {
    isCompleted_ = completed;
    // The cross appears only through an explicit call with false, as Awake hides both marks.
    ShowPart(crossImage, !completed);
    if (completed) {
        ShowPart(tickImage, true);
        TriggerPart(tickImage, GoalAchievedTrigger);
        Core::SoundManager::Instance().Play(ReachedGoalSound);
    }
}

void BaseGoalUIElement::CheckCompletion() {
    if (currentAmount >= targetAmount) {
        currentAmount = targetAmount;
        SetCompletedTick(true);
    }
}

} // namespace Lumora::Game::UI
