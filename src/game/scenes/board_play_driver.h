#pragma once

#include "engine/component.h"

namespace Lumora::Core {
class BaseScene;
}

namespace Lumora::Game::Common {
class GameBoard;
}

namespace Lumora::Game::Scenes {

// Hands the pointer to the board once per frame while play runs, the way the game scene does while no
// popup is open and power-up mode is off. The plain board of the tests of the rules and the benchmarks
// uses it; the game scene takes this role when it runs.
class BoardPlayDriver : public Engine::Component {
public:
    Common::GameBoard* board = nullptr;
    // No input reaches the board while a popup of this stack is open.
    Core::BaseScene* popups = nullptr;
    bool playing = false;

    // Only a drag with a tile held has the board pick each frame; a press or release is input, due anyway.
    std::uint64_t NextFrameDue(std::uint64_t lastFrame) const override;

protected:
    void Update() override;
};

} // namespace Lumora::Game::Scenes
