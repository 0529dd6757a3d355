#pragma once

#include "engine/component.h"

namespace Lumora::Game::UI {

// Turns its object steadily about the screen's depth axis.
class RotateWithSpeed : public Engine::Component {
public:
    float degPerSecond = 20.0f;

protected:
    void Update() override;
};

} // namespace Lumora::Game::UI
