#pragma once

#include "core/popup.h"
#include "engine/routine.h"

namespace Lumora::Game::Popups {

// Announces the end-of-level award; it has no buttons and closes itself 1.8 seconds after it starts.
class SpecialCandiesAwardPopup : public Core::Popup {
public:
    static constexpr const char* Path = "Popups/SpecialCandiesAwardPopup";
    static constexpr float TimeShown = 1.8f;

    bool ClosesByItself() const override { return true; }

protected:
    void Start() override;

private:
    Engine::Routine CloseAfterShowing();
};

} // namespace Lumora::Game::Popups
