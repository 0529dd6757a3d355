#pragma once

#include "game/common/vocabulary/enums.h"

namespace Lumora::Game::Popups {

// What the power-up purchase popup needs of the HUD's power-up button that opened it.
class PowerUpPurchaseButton {
public:
    virtual ~PowerUpPurchaseButton() = default;
    virtual Common::PowerUpType GetPowerUpType() const = 0;
    // Shows the new count after a purchase.
    virtual void UpdateAmount(int amount) = 0;
};

} // namespace Lumora::Game::Popups
