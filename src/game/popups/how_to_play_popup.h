#pragma once

#include "core/popup.h"
#include "engine/event.h"

namespace Lumora::Game::Popups {

// The rules of play, full-screen: shown once on the first game ever and from the pause menu's help
// button. Its close button ("Close") closes it; the game scene hears of every close.
class HowToPlayPopup : public Core::Popup {
public:
    static constexpr const char* Path = "Popups/Fullscreen/HowToPlayPopup";

    // Wired to onClose, so it runs however the popup closes (its button, the pause button).
    void OnClose();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription closing_;
};

} // namespace Lumora::Game::Popups
