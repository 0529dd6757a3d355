#pragma once

#include "game/common/moves/power_up.h"

namespace Lumora::Game::Common {

// The rake: every tile of the pressed tile's row and column, one by one and without chain reactions.
class CrossPowerUp final : public PowerUp {
public:
    void Resolve(GameBoard& board, Engine::GameObject* tile) override;
};

} // namespace Lumora::Game::Common
