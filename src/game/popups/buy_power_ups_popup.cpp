/*
 * Sells one pack of a power-up for diamonds. SetPowerUp remembers the button that opened the popup
 * and fills the offer from the bridge; OnBuyButtonPressed takes type and price from those two and
 * hands them to the static Purchase, directly or through the confirmation popup's callback.
 * Purchase pays first, then tells the bridge, stores the new count and updates the button.
 */
#include "game/popups/buy_power_ups_popup.h"

#include "core/base_scene.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "game/common/accounts/coins_system.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/stored_keys.h"
#include "game/popups/confirmation_popup.h"
#include "game/popups/game_scene_popup_services.h"
#include "game/popups/popup_support.h"
#include "game/popups/power_up_purchase_button.h"

#include <string>

namespace Lumora::Game::Popups {

void BuyPowerUpsPopup::Start() {
    Popup::Start();
    if (numDiamondsText != nullptr) {
        numDiamondsText->text = std::to_string(Support::Stored(Common::StoredKeys::NumDiamonds));
    }
}

// The button is kept even when there is no bridge; OnBuyButtonPressed checks for both again. Null
// leaves the offer's texts as they are and makes buying do nothing.
void BuyPowerUpsPopup::SetPowerUp(PowerUpPurchaseButton* button) {
    button_ = button;
    Common::GameSceneInvoker* bridge = Support::Bridge();
    if (button == nullptr || bridge == nullptr) {
        return;
    }
    const Common::PowerUpType type = button->GetPowerUpType();
    if (powerUpImage != nullptr) {
        switch (type) {
        case Common::PowerUpType::Switch:
            powerUpImage->sprite = switchSprite;
            break;
        case Common::PowerUpType::Cross:
            powerUpImage->sprite = crossSprite;
            break;
        case Common::PowerUpType::OneTile:
            powerUpImage->sprite = oneTileSprite;
            break;
        // Other types keep the picture the image already has.
        default:
            break;
        }
    }
    if (powerUpNameText != nullptr) {
        powerUpNameText->text = bridge->GetPowerUpName(type);
    }
    if (powerUpDescriptionText != nullptr) {
        powerUpDescriptionText->text = bridge->GetPowerUpDescription(type);
    }
    if (powerUpAmountText != nullptr) {
        powerUpAmountText->text = std::to_string(bridge->GetPowerUpSaleQty(type));
    }
    const std::int32_t cost = bridge->GetPowerUpCost(type);
    if (powerUpCostText != nullptr) {
        powerUpCostText->text = std::to_string(cost);
    }
    if (buyBtnBG != nullptr) {
        // Grey only when the balance falls short: 10 diamonds for a price of 10 stay in colour.
        buyBtnBG->greyscale = Support::Stored(Common::StoredKeys::NumDiamonds) < cost;
    }
}

void BuyPowerUpsPopup::OnBuyButtonPressed() {
    Core::BaseScene* stack = parentScene;
    Common::GameSceneInvoker* bridge = Support::Bridge();
    if (IsClosing() || dynamic_cast<GameScenePopupServices*>(stack) == nullptr || button_ == nullptr ||
        bridge == nullptr) {
        return;
    }
    const Common::PowerUpType type = button_->GetPowerUpType();
    const std::int32_t cost = bridge->GetPowerUpCost(type);
    // Too few diamonds leave the popup open.
    if (Support::Stored(Common::StoredKeys::NumDiamonds) < cost) {
        Support::PlaySound("Error");
        return;
    }
    // The lambda captures copies rather than this popup, which is closed below while the question
    // is still open. The price confirmed is thus the price charged, and the button must still
    // exist when the answer comes.
    PowerUpPurchaseButton* button = button_;
    if (bridge->ShowConfirmations()) {
        stack->OpenPopup<ConfirmationPopup>(
            ConfirmationPopup::Path, [type, cost, button](ConfirmationPopup* popup) {
                popup->SetCost(cost);
                popup->confirmationCallback = [type, cost, button] { Purchase(type, cost, button); };
            });
    } else {
        Purchase(type, cost, button);
    }
    Close();
}

void BuyPowerUpsPopup::OnCloseButtonPressed() {
    Close();
}

void BuyPowerUpsPopup::Purchase(Common::PowerUpType type, int cost, PowerUpPurchaseButton* button) {
    Common::CoinsSystem* coins = Support::Coins();
    Common::GameSceneInvoker* bridge = Support::Bridge();
    if (coins == nullptr || bridge == nullptr) {
        return;
    }
    // The balance may have changed since the press, so the payment itself decides; nothing is
    // tracked or granted when it fails.
    if (!coins->SpendDiamonds(cost)) {
        Support::PlaySound("Error");
        return;
    }
    bridge->TrackSpentHCForPowerUps(cost, type);
    const std::string key = Common::StoredKeys::PowerUpCountKey(type);
    // Read before AddPowerUps, so that the total written below does not depend on whether the
    // bridge changes the stored count itself: 0 held and a pack of 3 gives 3.
    const std::int32_t before = Support::Stored(key);
    const std::int32_t amount = bridge->GetPowerUpSaleQty(type);
    Support::PlaySound("CoinsPopButton");
    (void)bridge->AddPowerUps(type, amount);
    const std::int32_t after = before + amount;
    Engine::Settings().SetInt(key, after);
    if (button != nullptr) {
        button->UpdateAmount(after);
    }
}

} // namespace Lumora::Game::Popups
