#pragma once

#include "core/popup.h"

#include <functional>

namespace Lumora::Game::Popups {

class LocalizedText;

// Asks before a purchase: "Confirm" runs the callback and closes it, "Close" closes it without.
class ConfirmationPopup : public Core::Popup {
public:
    static constexpr const char* Path = "Popups/ConfirmationPopup";

    LocalizedText* bodyText = nullptr;
    std::function<void()> confirmationCallback;

    // The body text names the price.
    void SetCost(int cost);
    void OnConfirmButtonPressed();
    void OnCloseButtonPressed();
};

} // namespace Lumora::Game::Popups
