#pragma once

#include "game/ui/base_goal_ui_element.h"

#include <string>

namespace Lumora::Game::UI {

// A goal that counts pieces: candies, elements, blocks or collectables.
class CollectGoalUIElement : public BaseGoalUIElement {
public:
    Engine::Image* image = nullptr;
    // Set in the template: "3/10" when true, what is still to collect ("7") when false.
    bool showTargetAmount = false;

    // Shows the goal as at the start of the game; the state is not read.
    void Fill(const Common::Goal* goal, const Common::Match3SpritesBinder& spritesBinder,
              const Common::GameState& state) override;
    void SetCompletedTick(bool completed) override;
    void UpdateCurrentAmount(int stateAmount) override;

    std::string AmountText() const;
};

} // namespace Lumora::Game::UI
