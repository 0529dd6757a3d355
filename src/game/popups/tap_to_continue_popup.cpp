/*
 * Closes on a tap or when the win popup opens, holding its subscription from start to destruction.
 */
#include "game/popups/tap_to_continue_popup.h"

#include "game/popups/win_popup.h"

namespace Lumora::Game::Popups {

void TapToContinuePopup::Start() {
    Popup::Start();
    winPopupOpened_ = WinPopup::Open.Subscribe([this] { Close(); });
    listening_ = true;
}

void TapToContinuePopup::OnDestroy() {
    if (listening_) {
        WinPopup::Open.Unsubscribe(winPopupOpened_);
        listening_ = false;
    }
}

void TapToContinuePopup::OnTapped() {
    // A second tap while the popup closes must not raise ContinueTapped again.
    if (IsClosing()) {
        return;
    }
    ContinueTapped.Raise();
    Close();
}

} // namespace Lumora::Game::Popups
