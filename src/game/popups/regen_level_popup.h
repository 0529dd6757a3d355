#pragma once

#include "core/popup.h"
#include "engine/routine.h"

#include <string>

namespace Lumora::Engine {
class Text;
}

namespace Lumora::Game::Popups {

// Shown while a board without a usable move is given new colours: its text grows trailing dots, and
// it closes itself a second after it starts.
class RegenLevelPopup : public Core::Popup {
public:
    static constexpr const char* Path = "Popups/RegenLevelPopup";
    static constexpr float TimeShown = 1.0f;
    // A dot more every quarter of a second, up to three.
    static constexpr float DotInterval = 0.25f;

    Engine::Text* text = nullptr;

    bool ClosesByItself() const override { return true; }

protected:
    void Start() override;

private:
    Engine::Routine AnimateAndClose();
    std::string baseText_;
};

} // namespace Lumora::Game::Popups
