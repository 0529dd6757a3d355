#pragma once

#include "game/common/matching/combo.h"

namespace Lumora::Game::Common {

// Two wrapped candies: the 5 x 5 square around the cell dragged onto, as far as it lies on the board.
class TwoWrappedCandyCombo : public Combo {
public:
    void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool& fxPool,
                 bool expandWater) override;
};

} // namespace Lumora::Game::Common
