#pragma once

#include "engine/component.h"

namespace Lumora::Engine {
class Button;
class Image;
} // namespace Lumora::Engine

namespace Lumora::Game::Popups {

// The out-of-moves popup's buy button: its icon shows the currency of the price, and it is greyed and
// stops accepting presses when the stored balance of that currency is below the price of more moves.
class PlayOnButton : public Engine::Component {
public:
    Engine::Image* bg = nullptr;
    Engine::Image* icon = nullptr;
    const char* coinsIcon = "coins_icon";
    const char* diamondsIcon = "diamonds_icon";

protected:
    void Start() override;
};

} // namespace Lumora::Game::Popups
