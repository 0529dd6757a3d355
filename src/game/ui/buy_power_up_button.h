#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "game/common/board/board_services.h"
#include "game/common/vocabulary/enums.h"
#include "game/popups/power_up_purchase_button.h"

#include <string>
#include <vector>

namespace Lumora::Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Lumora::Engine

namespace Lumora::Game::UI {

class PowerUpScene;

// One power-up on the bar: its stored count as "x3", a purchase badge when none is left, and a press
// that arms the power-up or offers to buy it.
// It is also the board's power-up button: the one override of each operation serves both.
class BuyPowerUpButton : public Engine::Component,
                         public Popups::PowerUpPurchaseButton,
                         public Common::PowerUpButton {
public:
    Common::PowerUpType powerUpType = Common::PowerUpType::OneTile;
    std::string grayscaleMaterial;
    std::vector<Engine::Image*> grayables;
    PowerUpScene* gameScene = nullptr;
    Engine::GameObject* amountGroup = nullptr;
    Engine::GameObject* moreGroup = nullptr;
    Engine::Text* amountText = nullptr;
    // The pressable area; its clicks come here from the start-up on. It lives on the same object.
    Engine::Button* button = nullptr;

    Common::PowerUpType GetPowerUpType() const override { return powerUpType; }
    void UpdateAmount(int amount) override;
    // What a completed click on the button does.
    void OnPressed();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription pressed_;
};

} // namespace Lumora::Game::UI
