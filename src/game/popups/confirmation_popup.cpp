/*
 * Puts the price into the localized body text and, on confirmation, runs the callback its opener
 * set.
 */
#include "game/popups/confirmation_popup.h"

#include "game/popups/localized_text.h"

#include <string>

namespace Lumora::Game::Popups {

void ConfirmationPopup::SetCost(int cost) {
    if (bodyText != nullptr) {
        bodyText->SetArguments({std::to_string(cost)});
    }
}

// A press while the popup is closing is ignored, so a repeated one cannot buy twice.
void ConfirmationPopup::OnConfirmButtonPressed() {
    if (IsClosing()) {
        return;
    }
    if (confirmationCallback) {
        confirmationCallback();
    }
    Close();
}

void ConfirmationPopup::OnCloseButtonPressed() {
    Close();
}

} // namespace Lumora::Game::Popups
