#pragma once

#include "core/popup.h"
#include "engine/event.h"
#include "game/common/bridge/game_flow_events.h"

namespace Lumora::Game::Popups {

// Shown during the end-of-level award without dimming: a tap ("Continue") raises ContinueTapped (the
// award skips ahead) and closes it; it also closes itself when the win popup opens.
class TapToContinuePopup : public Core::Popup, public Common::TapToContinuePopupBase {
public:
    static constexpr const char* Path = "Popups/TapToContinue";

    float GetPanelAlpha() const override { return 0.0f; }
    void OnTapped();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Subscription winPopupOpened_;
    bool listening_ = false;
};

} // namespace Lumora::Game::Popups
