#include "game/popups/lose_popup.h"

namespace Lumora::Game::Popups {

void LosePopup::OnCloseButtonPressed() {
    LeaveToPostGame();
}

} // namespace Lumora::Game::Popups
