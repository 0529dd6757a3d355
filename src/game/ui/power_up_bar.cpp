/*
 * Passes the stored power-up counts to the buttons that are linked.
 */
#include "game/ui/power_up_bar.h"

#include "engine/settings.h"
#include "game/ui/buy_power_up_button.h"

namespace Lumora::Game::UI {

void PowerUpBar::SetData(const Common::Level&) {
    const auto& settings = Engine::Settings();
    // Buttons and keys are paired by index, so both lists have to keep the same order.
    BuyPowerUpButton* buttons[] = {button1, button2, button3};
    const char* keys[] = {"num_powerUps_0", "num_powerUps_1", "num_powerUps_2"};
    for (int i = 0; i < 3; ++i) {
        if (buttons[i] != nullptr) {
            buttons[i]->UpdateAmount(settings.GetInt(keys[i]));
        }
    }
}

} // namespace Lumora::Game::UI
