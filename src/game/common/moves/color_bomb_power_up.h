#pragma once

#include "game/common/moves/power_up.h"

namespace Lumora::Game::Common {

// The tile goes with its chain reactions and a colour bomb takes its cell.
class ColorBombPowerUp final : public PowerUp {
public:
    void Resolve(GameBoard& board, Engine::GameObject* tile) override;
};

} // namespace Lumora::Game::Common
