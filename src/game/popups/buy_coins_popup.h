#pragma once

#include "core/popup.h"

#include <vector>

namespace Lumora::Engine {
class Button;
class GameObject;
class Text;
} // namespace Lumora::Engine

namespace Lumora::Game::Popups {

// The least coins shop a game needs: the stored coins, one row per coin pack of the configuration with
// its buy button ("Buy0", "Buy1", ...), which adds the pack's coins through the coin account, and "Close".
// With the host bridge the shop sells nothing itself: the host keeps the player's books, and coins
// granted here would be spent through a host that never sold them. Its buy buttons are then disabled
// and `hostShopNotice` points to the host app.
class BuyCoinsPopup : public Core::Popup {
public:
    static constexpr const char* Path = "Popups/BuyCoinsPopup";

    Engine::Text* numCoinsText = nullptr;
    // Parent of the pack rows, which the popup builds when it starts.
    Engine::GameObject* packGroup = nullptr;
    // Shown only with the host bridge.
    Engine::GameObject* hostShopNotice = nullptr;

    // The rows' buy buttons, in pack order, once the popup has started.
    const std::vector<Engine::Button*>& buyButtons() const { return buyButtons_; }

    void OnBuyButtonPressed(std::size_t pack);
    void OnCloseButtonPressed();

protected:
    void Start() override;

private:
    void ShowCoins();

    std::vector<Engine::Button*> buyButtons_;
};

} // namespace Lumora::Game::Popups
