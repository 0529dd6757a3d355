#pragma once

#include "engine/component.h"

#include <cstdint>

namespace Lumora::Engine {
class Image;
class Text;
} // namespace Lumora::Engine

namespace Lumora::Game::Common {
class GameState;
class Goal;
class Match3SpritesBinder;
} // namespace Lumora::Game::Common

namespace Lumora::Game::UI {

// One goal on the display (and in the goals and out-of-moves popups): its picture, what is left or
// reached, and a tick once it is met. Once completed it ignores further updates.
//
// The links are set while the element's object is inactive (see the goal templates), so that the
// start-up hook already finds them.
class BaseGoalUIElement : public Engine::Component {
public:
    static constexpr const char* GoalAchievedTrigger = "GoalAchieved";
    static constexpr const char* ReachedGoalSound = "ReachedGoal";

    Engine::Image* tickImage = nullptr;
    Engine::Image* crossImage = nullptr;
    Engine::Text* amountText = nullptr;
    // The level's goal; it lives as long as the level the element was filled from.
    const Common::Goal* currentGoal = nullptr;
    std::int32_t targetAmount = 0;
    std::int32_t currentAmount = 0;

    bool IsCompleted() const { return isCompleted_; }

    virtual void Fill(const Common::Goal* goal, const Common::Match3SpritesBinder& spritesBinder,
                      const Common::GameState& state);
    virtual void UpdateGoal(const Common::GameState& state);
    virtual void SetCompletedTick(bool completed);
    virtual void UpdateCurrentAmount(int stateAmount);
    void CheckCompletion();

protected:
    void Awake() override;

private:
    bool isCompleted_ = false;
};

// Shows or hides the object an image or text sits on; null links are skipped.
void ShowPart(Engine::Component* part, bool shown);
// The trigger on the animator of the part's object, when it has one.
void TriggerPart(Engine::Component* part, const char* trigger);

} // namespace Lumora::Game::UI
