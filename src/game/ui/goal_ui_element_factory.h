#pragma once

#include "engine/object_template.h"

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {
class Goal;
}

namespace Lumora::Game::UI {

class BaseGoalUIElement;

// Chooses the template of a goal's element. The display, the goals popup and the out-of-moves popup
// each keep one.
class GoalUIElementFactory {
public:
    Engine::ObjectTemplate collectGoalTemplate;
    Engine::ObjectTemplate scoreGoalTemplate;
    Engine::ObjectTemplate destroyAllGoalTemplate;

    // The game's own templates; `showTargetAmount` picks "3/10" over what is still to collect.
    static GoalUIElementFactory BuiltIn(bool showTargetAmount);

    const Engine::ObjectTemplate& GetGoalTemplate(const Common::Goal* goal) const;

    // Builds the goal's element as the last child of `parent`, not yet filled, and places the goal
    // elements of `parent` side by side around its centre.
    // Null (with the half-built object destroyed) when the template carries no goal element.
    BaseGoalUIElement* CreateElement(const Common::Goal* goal, Engine::GameObject& parent) const;
};

} // namespace Lumora::Game::UI
