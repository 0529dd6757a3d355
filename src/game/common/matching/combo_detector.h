#pragma once

#include "game/common/matching/combo.h"

#include <array>
#include <cstddef>
#include <memory>

namespace Lumora::Game::Common {

class Tile;

// Finds the combo two neighbouring tiles make: the first rule of the table that holds wins, whatever the
// order of the pair.
class ComboDetector {
public:
    static constexpr std::size_t KindCount = 7;

    // The combo with its tileA and tileB set to the arguments in that order, or null.
    std::unique_ptr<Combo> GetCombo(Tile* tileA, Tile* tileB) const;
    // The same combo, made of one handed back earlier when there is one: a board that plays combos
    // takes a combo object from the heap only the first time it has more of a kind under way than ever.
    std::unique_ptr<Combo> TakeCombo(Tile* tileA, Tile* tileB);
    // Keeps a combo that has been resolved (or dropped) for the next of its kind.
    void Recycle(std::unique_ptr<Combo> combo);

private:
    std::array<std::unique_ptr<Combo>, KindCount> spare_{};
};

} // namespace Lumora::Game::Common
