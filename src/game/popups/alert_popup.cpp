/*
 * Writes the given title and message into the popup's two text components, skipping one that is
 * null.
 */
#include "game/popups/alert_popup.h"

#include "engine/text.h"

namespace Lumora::Game::Popups {

void AlertPopup::SetTitle(const std::string& text) {
    if (titleText != nullptr) {
        titleText->text = text;
    }
}

void AlertPopup::SetText(const std::string& text) {
    if (bodyText != nullptr) {
        bodyText->text = text;
    }
}

} // namespace Lumora::Game::Popups
