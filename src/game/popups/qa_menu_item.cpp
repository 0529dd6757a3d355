/*
 * Runs an entry's action on a tap and sets its label, doing nothing where either is unset.
 */
#include "game/popups/qa_menu_item.h"

#include "engine/text.h"

namespace Lumora::Game::Popups {

void QAMenuItem::OnTap() {
    if (onTap) {
        onTap();
    }
}

void QAMenuItem::SetText(const std::string& txt) {
    if (text != nullptr) {
        text->text = txt;
    }
}

} // namespace Lumora::Game::Popups
