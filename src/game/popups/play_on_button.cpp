/*
 * Prepares the buy button once, at its start, from the configured currency and the stored balance.
 */
#include "game/popups/play_on_button.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "game/common/configuration/game_configuration.h"
#include "game/common/configuration/stored_keys.h"
#include "game/popups/no_moves_or_time_popup.h"
#include "game/popups/popup_support.h"

namespace Lumora::Game::Popups {

void PlayOnButton::Start() {
    const Common::GameConfiguration* config = Support::Configuration();
    if (config == nullptr) {
        // Without a configuration the button keeps its template look and stays pressable.
        return;
    }
    const bool premium = config->extraMovesCostCurrency == NoMovesOrTimePopup::PremiumCurrency;
    if (icon != nullptr) {
        icon->sprite = premium ? diamondsIcon : coinsIcon;
    }
    const std::int32_t balance =
        Support::Stored(premium ? Common::StoredKeys::NumDiamonds : Common::StoredKeys::NumCoins);
    // A balance equal to the price still counts as enough: with a price of 10, 10 leaves the
    // button active and 9 greys it.
    if (balance < config->extraMovesCost) {
        if (bg != nullptr) {
            bg->greyscale = true;
        }
        if (auto* button = gameObject().GetComponent<Engine::Button>()) {
            button->interactable = false;
        }
    }
}

} // namespace Lumora::Game::Popups
