#pragma once

#include "game/ui/base_goal_ui_element.h"

namespace Lumora::Game::UI {

// A goal to reach a score: shows the score to reach and ticks once the score gets there.
class ScoreGoalUIElement : public BaseGoalUIElement {
public:
    static constexpr const char* POINTS_KEY = "match3_goalpoup_goalelement_item_points";

    Engine::Text* scorePointsText = nullptr;

    void Fill(const Common::Goal* goal, const Common::Match3SpritesBinder& spritesBinder,
              const Common::GameState& state) override;
};

} // namespace Lumora::Game::UI
