#pragma once

#include "game/common/matching/combo.h"

namespace Lumora::Game::Common {

// Two striped candies: one row and one column through the cell dragged onto, whatever the stripes'
// directions. A row lists every tile it holds; a column lists only the tiles not listed yet but shows
// its effect over every one, so a crossing cell goes once and shows both lines.
class TwoStripedCandyCombo : public Combo {
public:
    void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool& fxPool,
                 bool expandWater) override;
    static void ExplodeRow(GameBoard& board, FxPool& fxPool, std::vector<Engine::GameObject*>& tilesToExplode,
                           int y);
    static void ExplodeColumn(GameBoard& board, FxPool& fxPool,
                              std::vector<Engine::GameObject*>& tilesToExplode, int x);
};

// A wrapped with a striped candy: a cross three rows and three columns wide; rows and columns as for
// two striped candies.
class WrappedWithStripedCandyCombo : public Combo {
public:
    void Resolve(GameBoard& board, std::vector<Engine::GameObject*>& tiles, FxPool& fxPool,
                 bool expandWater) override;
    static void ExplodeRow(GameBoard& board, FxPool& fxPool, std::vector<Engine::GameObject*>& tilesToExplode,
                           int y);
    static void ExplodeColumn(GameBoard& board, FxPool& fxPool,
                              std::vector<Engine::GameObject*>& tilesToExplode, int x);
};

} // namespace Lumora::Game::Common
