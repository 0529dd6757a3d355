#pragma once

#include "engine/component.h"

#include <functional>
#include <string>

namespace Lumora::Engine {
class Text;
}

namespace Lumora::Game::Popups {

// One entry of the QA menu: its text and what a tap does.
class QAMenuItem : public Engine::Component {
public:
    std::function<void()> onTap;
    Engine::Text* text = nullptr;

    void OnTap();
    void SetText(const std::string& txt);
};

} // namespace Lumora::Game::Popups
