#pragma once

namespace Lumora::Game::UI {

class BuyPowerUpButton;

// What a power-up button asks of the game scene, which implements it.
class PowerUpScene {
public:
    virtual ~PowerUpScene() = default;
    // The board is giving the end-of-level award: the buttons do nothing meanwhile.
    virtual bool CurrentlyAwarding() const = 0;
    // Arms the button's power-up.
    virtual void EnablePowerUpMode(BuyPowerUpButton& button) = 0;
    // Opens "Popups/BuyPowerUpPopup" and hands it the button.
    virtual void OpenBuyPowerUpPopup(BuyPowerUpButton& button) = 0;
};

} // namespace Lumora::Game::UI
