#pragma once

#include "core/popup.h"
#include "game/common/vocabulary/enums.h"

#include <string>

namespace Lumora::Engine {
class Button;
class Image;
class ParticleEffect;
class Text;
} // namespace Lumora::Engine

namespace Lumora::Game::Popups {

class PowerUpPurchaseButton;

// Offers a pack of a power-up the player has none of, for diamonds, with the host's name, description,
// pack size and price. "Buy" buys at once, or through the confirmation popup when the host asks for
// confirmations; "Close" closes it.
class BuyPowerUpsPopup : public Core::Popup {
public:
    static constexpr const char* Path = "Popups/BuyPowerUpPopup";

    std::string oneTileSprite = "powerup_shovel";
    std::string crossSprite = "powerup_rake";
    std::string switchSprite = "powerup_gloves";
    Engine::Text* powerUpNameText = nullptr;
    Engine::Text* powerUpDescriptionText = nullptr;
    Engine::Image* powerUpImage = nullptr;
    Engine::Text* powerUpAmountText = nullptr;
    Engine::Text* powerUpCostText = nullptr;
    Engine::Text* numDiamondsText = nullptr;
    Engine::ParticleEffect* diamondParticles = nullptr;
    Engine::Button* buyButton = nullptr;
    Engine::Image* buyBtnBG = nullptr;

    // Called by the game scene when the popup is open, with the button that opened it.
    void SetPowerUp(PowerUpPurchaseButton* button);
    void OnBuyButtonPressed();
    void OnCloseButtonPressed();

    // Spends `cost` diamonds through the diamond account and, unless the bridge refuses, adds the host's
    // pack of `type` to the stored count and shows it on `button` (may be null). Outlives the popup: the
    // confirmation popup runs it after this one has gone.
    static void Purchase(Common::PowerUpType type, int cost, PowerUpPurchaseButton* button);

protected:
    void Start() override;

private:
    PowerUpPurchaseButton* button_ = nullptr;
};

} // namespace Lumora::Game::Popups
