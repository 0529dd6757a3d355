/*
 * Animates the trailing dots of a notice in a routine begun by Start, then closes the popup.
 */
#include "game/popups/regen_level_popup.h"

#include "engine/text.h"
#include "engine/wait.h"

namespace Lumora::Game::Popups {

void RegenLevelPopup::Start() {
    Popup::Start();
    if (text != nullptr) {
        // Kept without dots, so each step replaces them instead of adding to them.
        baseText_ = text->text;
    }
    StartRoutine(AnimateAndClose());
}

Engine::Routine RegenLevelPopup::AnimateAndClose() {
    // 1.0 / 0.25 + 0.5 is 4.5, cut to 4 steps, which show 0, 1, 2 and 3 dots.
    const int steps = static_cast<int>(TimeShown / DotInterval + 0.5f);
    for (int step = 0; step < steps; ++step) {
        if (text != nullptr) {
            text->text = baseText_ + std::string(static_cast<std::size_t>(step % 4), '.');
        }
        co_await Engine::WaitSeconds(DotInterval);
    }
    Close();
}

} // namespace Lumora::Game::Popups
