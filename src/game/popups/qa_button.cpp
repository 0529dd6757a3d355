/*
 * Passes a press on to QAPopup::Toggle, which opens or closes the menu.
 */
#include "game/popups/qa_button.h"

#include "game/popups/qa_popup.h"

namespace Lumora::Game::Popups {

void QAButton::OnPress() {
    QAPopup::Toggle();
}

} // namespace Lumora::Game::Popups
