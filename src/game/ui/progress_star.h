#pragma once

#include "engine/component.h"

#include <string>

namespace Lumora::Engine {
class Animator;
class Image;
} // namespace Lumora::Engine

namespace Lumora::Game::UI {

// One star of the score bar: off until its threshold is reached, then on with a pop.
class ProgressStar : public Engine::Component {
public:
    static constexpr const char* PopTrigger = "Pop";

    Engine::Image* image = nullptr;
    std::string onSprite;
    std::string offSprite;
    Engine::Animator* animator = nullptr;

    void Activate();
    bool IsOn() const;

protected:
    void Awake() override;
};

} // namespace Lumora::Game::UI
