#pragma once

#include <vector>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

class FxPool;
class GameBoard;
class Tile;

// The effect of swapping two special candies, or a colour bomb with a candy: it replaces normal match
// handling when the swap animation ends. Made for one swap and dropped after Resolve.
class Combo {
public:
    // The tile that was dragged onto.
    Tile* tileA = nullptr;
    // The tile the player pressed and moved. Resolve runs after the grid swap, so it stands in the cell
    // the player dragged onto: its cell is the combo's centre.
    Tile* tileB = nullptr;

    virtual ~Combo() = default;
    // `tiles` is the board's own list; `expandWater` is whether either swapped tile stands on water.
    virtual void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool& fxPool,
                         bool expandWater) = 0;
};

} // namespace Lumora::Game::Common
