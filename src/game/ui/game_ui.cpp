/*
 * Writes the game's limit, score, goals and star progress into the display's texts, animators and
 * child elements. SetGoals builds the goal elements under goalGroup, and UpdateGoals later passes
 * each game state on to them. The children of that group are the record of the goals, so they are
 * looked up again on each call. View reads the same objects back into plain data. Texts, goal
 * group and progress bar may be null, and the calls that need them then do nothing or report empty
 * values.
 */
#include "game/ui/game_ui.h"

#include "core/sound_manager.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/runtime.h"
#include "engine/text.h"
#include "engine/wait.h"
#include "game/common/sprites/match3_sprites_binder.h"
#include "game/ui/async_compliment_text.h"
#include "game/ui/base_goal_ui_element.h"
#include "game/ui/progress_bar.h"

#include <charconv>
#include <cmath>

namespace Lumora::Game::UI {

namespace {

Engine::Animator* AnimatorOf(Engine::Text* text) {
    return text != nullptr ? text->gameObject().GetComponent<Engine::Animator>() : nullptr;
}

// The number a text shows, or 0 when it is not one.
double NumberShown(const std::string& text) {
    // Parsing must use up the whole text: "120" gives 120, while "12a", an empty text or a number
    // too large for the type gives 0.
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end ? static_cast<double>(value) : 0.0;
}

} // namespace

const std::vector<std::string>& GameUi::SoundNames() {
    // One list for registering and removing, so that both name the same clips.
    static const std::vector<std::string> names{ProgressBar::StarSound, BaseGoalUIElement::ReachedGoalSound,
                                                AsyncComplimentText::ComplimentSound};
    return names;
}

void GameUi::Awake() {
    Core::SoundManager::Instance().RegisterClips(SoundNames());
    soundsRegistered_ = true;
}

void GameUi::OnDestroy() {
    // Clips are removed only if Awake registered them, and only once.
    if (soundsRegistered_) {
        Core::SoundManager::Instance().RemoveClips(SoundNames());
        soundsRegistered_ = false;
    }
}

void GameUi::SetLimitType(Common::LimitType type) {
    // Other limit types keep the font size the text already has.
    if (type == Common::LimitType::Time && limitText != nullptr) {
        limitText->fontSize = TimeLimitFontSize;
    }
}

void GameUi::SetLimit(int amount) {
    if (limitText == nullptr) {
        return;
    }
    limitText->text = std::to_string(amount);
    // The text is written even while the display is inactive; the animator is told only when it is
    // active.
    if (gameObject().activeInHierarchy()) {
        if (Engine::Animator* animator = AnimatorOf(limitText)) {
            animator->SetInteger(MovesLeftParameter, amount);
        }
    }
}

// For limits that are already formatted; the animator's moves parameter is left as it is.
void GameUi::SetLimit(const std::string& amount) {
    if (limitText != nullptr) {
        limitText->text = amount;
    }
}

void GameUi::StopLimitTextAnimation() {
    if (gameObject().activeInHierarchy()) {
        if (Engine::Animator* animator = AnimatorOf(limitText)) {
            animator->SetBool(StoppedParameter, true);
        }
    }
}

void GameUi::SetScore(int score) {
    if (scoreText != nullptr) {
        scoreText->text = std::to_string(score);
    }
}

void GameUi::SetGoals(const std::vector<const Common::Goal*>& goals, const Common::GameState& gameState) {
    if (goalGroup == nullptr) {
        return;
    }
    // Destroyed at the end of the frame; until then GoalElements leaves them out.
    for (std::size_t i = 0; i < goalGroup->transform().childCount(); ++i) {
        Engine::GameObject& child = goalGroup->transform().GetChild(i).gameObject();
        // Only goal elements are removed; other children of the group stay.
        if (child.GetComponent<BaseGoalUIElement>() != nullptr) {
            Engine::GameObject::Destroy(&child);
        }
    }
    const Common::Match3SpritesBinder& binder =
        spritesBinder != nullptr ? *spritesBinder : Common::Match3SpritesBinder::BuiltIn();
    for (const Common::Goal* goal : goals) {
        // The factory may return null for a goal, which then gets no element.
        if (BaseGoalUIElement* element = goalUIElementFactory.CreateElement(goal, *goalGroup)) {
            element->Fill(goal, binder, gameState);
        }
    }
}

void GameUi::InitializeProgressBar(int score1, int score2, int score3) {
    if (progressBar != nullptr) {
        progressBar->Fill(score1, score2, score3);
    }
}

void GameUi::SetProgressBar(int score) {
    if (progressBar != nullptr) {
        progressBar->UpdateProgressBar(score);
    }
}

std::vector<BaseGoalUIElement*> GameUi::GoalElements() const {
    std::vector<BaseGoalUIElement*> elements;
    if (goalGroup == nullptr) {
        return elements;
    }
    for (std::size_t i = 0; i < goalGroup->transform().childCount(); ++i) {
        Engine::GameObject& child = goalGroup->transform().GetChild(i).gameObject();
        // Elements replaced by SetGoals in this frame are still children. Inactive ones are
        // included here, unlike in UpdateGoals.
        if (child.IsDestroyed()) {
            continue;
        }
        if (auto* element = child.GetComponent<BaseGoalUIElement>()) {
            elements.push_back(element);
        }
    }
    return elements;
}

void GameUi::UpdateGoals(const Common::GameState& state) {
    if (goalGroup == nullptr) {
        return;
    }
    // Runs after every explosion step: the list is kept between calls so that it allocates nothing.
    goalScratch_.clear();
    for (std::size_t i = 0; i < goalGroup->transform().childCount(); ++i) {
        Engine::GameObject& child = goalGroup->transform().GetChild(i).gameObject();
        // Elements switched off get no updates, so they cannot tick or play sounds while hidden.
        if (!child.activeInHierarchy() || child.IsDestroyed()) {
            continue;
        }
        if (auto* element = child.GetComponent<BaseGoalUIElement>()) {
            goalScratch_.push_back(element);
        }
    }
    // Updating may play sounds and animations but never changes the children.
    for (BaseGoalUIElement* element : goalScratch_) {
        element->UpdateGoal(state);
    }
}

void GameUi::AnimatedEmptying(float time) {
    StartRoutine(EmptyScore(this, time));
}

Engine::Routine GameUi::EmptyScore(GameUi* ui, float time) {
    Engine::Text* text = ui->scoreText;
    if (text == nullptr) {
        co_return;
    }
    Engine::Animator* animator = AnimatorOf(text);
    if (animator != nullptr) {
        animator->SetBool(updatingScoreHash, true);
    }
    double shown = NumberShown(text->text);
    // Points per second: 500 points over 2 seconds give 250, so after half a second the text shows
    // 375. A time of zero or less skips the loop and shows 0 at once.
    const double speed = time > 0.0f ? shown / time : 0.0;
    while (time > 0.0f) {
        co_await Engine::NextFrame();
        // The count is kept here and not read back from the text, so the fraction lost by rounding
        // does not add up. A score set meanwhile is overwritten in the next frame.
        shown -= speed * Engine::Runtime::Get().clock().DeltaTime();
        // The way out of the loop, as time does not change. A text that was no number starts at 0
        // and leaves after one frame.
        if (shown <= 0.0) {
            break;
        }
        // The format "0": the nearest whole number, halves away from zero.
        text->text = std::to_string(static_cast<long long>(std::round(shown)));
    }
    // Assigned from a count and a character: g++ 12 warns falsely about a literal inside a coroutine.
    text->text.assign(1, '0');
    if (animator != nullptr) {
        animator->SetBool(updatingScoreHash, false);
    }
}

HudView GameUi::View() const {
    HudView view;
    view.limit = limitText != nullptr ? limitText->text : std::string();
    view.score = scoreText != nullptr ? scoreText->text : std::string();
    view.stars = progressBar != nullptr ? progressBar->StarsAchieved() : 0;
    for (const BaseGoalUIElement* element : GoalElements()) {
        HudView::Goal goal;
        // A hidden amount, as on a completed goal, is left empty instead of reporting the old
        // text.
        if (element->amountText != nullptr && element->amountText->gameObject().activeSelf()) {
            goal.amount = element->amountText->text;
        }
        goal.tick = element->tickImage != nullptr && element->tickImage->gameObject().activeSelf();
        view.goals.push_back(std::move(goal));
    }
    return view;
}

} // namespace Lumora::Game::UI
