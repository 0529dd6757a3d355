#pragma once

#include <cstddef>
#include <vector>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

class GameBoard;

// The tiles that pre-game boosters may replace, in a shuffled cell order fixed when the sequence is
// made, read from the board as the reader asks: first plain candies on cells without an element, then
// plain candies anywhere, then any candy (striped and wrapped ones too). A cell is yielded at most once.
// The board must outlive the sequence.
class BoosterCandidateSequence {
public:
    using GameObject = Engine::GameObject;

    BoosterCandidateSequence(const GameBoard& board, std::vector<int> order);

    // The next candidate, or null once the three passes are done.
    GameObject* Next();

private:
    bool Fits(GameObject* tile, int cell) const;

    const GameBoard* board_;
    std::vector<int> order_;
    std::vector<bool> taken_;
    int pass_ = 0;
    std::size_t position_ = 0;
};

} // namespace Lumora::Game::Common
