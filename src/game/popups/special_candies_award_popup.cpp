/*
 * Starting the popup launches a routine that waits out TimeShown, then closes it without any
 * player input.
 */
#include "game/popups/special_candies_award_popup.h"

#include "engine/wait.h"

namespace Lumora::Game::Popups {

void SpecialCandiesAwardPopup::Start() {
    Popup::Start();
    StartRoutine(CloseAfterShowing());
}

Engine::Routine SpecialCandiesAwardPopup::CloseAfterShowing() {
    co_await Engine::WaitSeconds(TimeShown);
    Close();
}

} // namespace Lumora::Game::Popups
