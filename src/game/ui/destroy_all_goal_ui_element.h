#pragma once

#include "game/ui/base_goal_ui_element.h"

#include <optional>

namespace Lumora::Game::UI {

// A goal to clear every piece of a kind: shows how many are left, with group separators.
class DestroyAllGoalUIElement : public BaseGoalUIElement {
public:
    Engine::Image* image = nullptr;

    // Shows what is left at once, so a kind absent from the board ticks here.
    void Fill(const Common::Goal* goal, const Common::Match3SpritesBinder& spritesBinder,
              const Common::GameState& state) override;
    void UpdateGoal(const Common::GameState& state) override;
    void SetCompletedTick(bool completed) override;

private:
    // The number the text was last written from: the display changes only when it does.
    std::optional<int> shownAmount_;
};

} // namespace Lumora::Game::UI
