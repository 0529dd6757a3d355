/*
 * Keeps a power-up button in step with the stored count and sends its presses to the scene. Awake
 * subscribes to the clicks and shows the first count; later counts come in through UpdateAmount,
 * and OnDestroy ends the subscription.
 */
#include "game/ui/buy_power_up_button.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "game/common/configuration/stored_keys.h"
#include "game/ui/power_up_scene.h"

namespace Lumora::Game::UI {

namespace {
int StoredCount(Common::PowerUpType type) {
    return Engine::Settings().GetInt(Common::StoredKeys::PowerUpCountKey(type));
}
} // namespace

void BuyPowerUpButton::Awake() {
    if (button != nullptr) {
        pressed_ = button->onClick.Subscribe([this] { OnPressed(); });
    }
    UpdateAmount(StoredCount(powerUpType));
}

void BuyPowerUpButton::OnDestroy() {
    if (button != nullptr) {
        button->onClick.Unsubscribe(pressed_);
    }
    pressed_ = {};
}

void BuyPowerUpButton::UpdateAmount(int amount) {
    if (amountText != nullptr) {
        amountText->text = "x" + std::to_string(amount);
    }
    if (moreGroup != nullptr) {
        // The badge follows the amount passed in: 0 shows it, 3 hides it.
        moreGroup->SetActive(amount == 0);
    }
}

void BuyPowerUpButton::OnPressed() {
    if (gameScene == nullptr || gameScene->CurrentlyAwarding()) {
        return;
    }
    // Decided by the store, not by the text shown, which is only as fresh as the last
    // UpdateAmount.
    if (StoredCount(powerUpType) >= 1) {
        gameScene->EnablePowerUpMode(*this);
    } else {
        gameScene->OpenBuyPowerUpPopup(*this);
    }
}

} // namespace Lumora::Game::UI
