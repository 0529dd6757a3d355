#pragma once

#include "core/popup.h"

#include <string>

namespace Lumora::Engine {
class Text;
}

namespace Lumora::Game::Popups {

// A message with a title; both its buttons ("Confirm", "Close") close it.
class AlertPopup : public Core::Popup {
public:
    static constexpr const char* Path = "Popups/AlertPopup";

    Engine::Text* titleText = nullptr;
    Engine::Text* bodyText = nullptr;

    void SetTitle(const std::string& text);
    void SetText(const std::string& text);
};

} // namespace Lumora::Game::Popups
