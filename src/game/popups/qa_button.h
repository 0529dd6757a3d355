#pragma once

#include "engine/component.h"

namespace Lumora::Game::Popups {

// The on-screen button that shows or hides the QA menu.
class QAButton : public Engine::Component {
public:
    void OnPress();
};

} // namespace Lumora::Game::Popups
