#pragma once

#include "engine/component.h"

#include <string>
#include <vector>

namespace Lumora::Engine {
class Animator;
}

namespace Lumora::Game::UI {

// Each time its object is enabled, sets trigger[i] on animator[i] for every index both lists have.
class SetAnimationTrigger : public Engine::Component {
public:
    std::vector<Engine::Animator*> animator;
    std::vector<std::string> trigger;

protected:
    void OnEnable() override;
};

} // namespace Lumora::Game::UI
