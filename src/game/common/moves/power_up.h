#pragma once

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

class GameBoard;

// A clearing power-up applied at the tile the player pressed. A new one is made for each use.
class PowerUp {
public:
    virtual ~PowerUp() = default;
    virtual void Resolve(GameBoard& board, Engine::GameObject* tile) = 0;
};

} // namespace Lumora::Game::Common
