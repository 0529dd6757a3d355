#pragma once

#include "game/common/matching/combo.h"

namespace Lumora::Game::Common {

// The colour bomb's own part of the combos that pair it with a candy: water from the bomb when the swap
// stands on water, the bomb taken off, its effect where the pressed tile ended, its sound. Never made
// on its own.
class ColorBombCombo : public Combo {
public:
    void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool& fxPool,
                 bool expandWater) override;
};

// Two colour bombs: every candy and colour bomb leaves the board; blocks and collectables stay.
class TwoColorBombCombo : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool& fxPool,
                 bool expandWater) override;
};

// Every candy of the wrapped candy's colour turns into a wrapped candy; they fire after a wait.
class ColorBombWithWrappedCandyCombo : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool& fxPool,
                 bool expandWater) override;
};

// Every candy of the striped candy's colour turns into a striped candy of a random direction; they fire
// after a wait.
class ColorBombWithStripedCandyCombo : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool& fxPool,
                 bool expandWater) override;
};

// Every candy of the swapped candy's colour leaves the board; striped and wrapped ones do not fire.
class ColorBombWithCandyCombo : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool& fxPool,
                 bool expandWater) override;
};

} // namespace Lumora::Game::Common
