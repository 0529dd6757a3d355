#pragma once

#include "game/common/moves/power_up.h"

namespace Lumora::Game::Common {

// The shovel: the tile goes with the chain reactions of special candies; elements stay.
class OneTilePowerUp final : public PowerUp {
public:
    void Resolve(GameBoard& board, Engine::GameObject* tile) override;
};

} // namespace Lumora::Game::Common
