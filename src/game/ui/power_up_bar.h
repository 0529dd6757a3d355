#pragma once

#include "engine/component.h"
#include "game/common/board/board_services.h"

namespace Lumora::Game::UI {

class BuyPowerUpButton;

// The three power-up buttons, for the types 0, 1 and 2. Each level set on the board refreshes their
// counts from the stored settings; the level itself is not consulted.
class PowerUpBar : public Engine::Component, public Common::PowerUpBarServices {
public:
    BuyPowerUpButton* button1 = nullptr;
    BuyPowerUpButton* button2 = nullptr;
    BuyPowerUpButton* button3 = nullptr;

    void SetData(const Common::Level& level) override;
};

} // namespace Lumora::Game::UI
