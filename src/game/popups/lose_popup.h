#pragma once

#include "game/popups/end_game_popup.h"

namespace Lumora::Game::Popups {

// Shown when the game scene is asked to open it (nothing in a game does yet); "Close" changes to the
// post-game scene. Its template carries a looping "Rain" sound, which stops when the popup is destroyed.
class LosePopup : public EndGamePopup {
public:
    static constexpr const char* Path = "Popups/LosePopup";
    static constexpr const char* RainSound = "Rain";

    void OnCloseButtonPressed();

protected:
    void OnDestroy() override;
};

} // namespace Lumora::Game::Popups
