#pragma once

#include "game/popups/end_game_popup.h"

namespace Lumora::Game::Popups {

// Shown when the game scene is asked to open it (nothing in a game does yet); "Close" changes to the
// post-game scene. Not yet: the looping "Rain" sound it stops when destroyed (the sound manager plays no
// looping sounds).
class LosePopup : public EndGamePopup {
public:
    static constexpr const char* Path = "Popups/LosePopup";

    void OnCloseButtonPressed();
};

} // namespace Lumora::Game::Popups
