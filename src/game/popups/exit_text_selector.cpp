/*
 * Picks one of two localization keys from the shared PlayerActed flag, read once when the
 * component starts.
 */
#include "game/popups/exit_text_selector.h"

#include "game/common/bridge/exit_game_popup_base.h"
#include "game/popups/localized_text.h"

namespace Lumora::Game::Popups {

void ExitTextSelector::Start() {
    if (exitText != nullptr) {
        exitText->SetKey(Common::ExitGamePopupBase::PlayerActed ? playerActedText : playerDidntActText);
    }
}

} // namespace Lumora::Game::Popups
