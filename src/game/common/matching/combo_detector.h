#pragma once

#include <memory>
#include <vector>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

class FxPool;
class GameBoard;
class Tile;

// The effect of swapping two special candies, or a colour bomb with a candy: it replaces normal match
// handling when the swap animation ends.
class Combo {
public:
    virtual ~Combo() = default;
    virtual void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool& fxPool,
                         bool expandWater) = 0;
};

// Finds the combo two neighbouring tiles make. The combo kinds are not part of the game yet, so no
// pair is a combo: every swap goes through the possible-swap list.
class ComboDetector {
public:
    std::unique_ptr<Combo> GetCombo(Tile* tileA, Tile* tileB) const;
};

} // namespace Lumora::Game::Common
