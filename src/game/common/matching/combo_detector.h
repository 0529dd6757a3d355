#pragma once

#include "game/common/matching/combo.h"

#include <memory>

namespace Lumora::Game::Common {

class Tile;

// Finds the combo two neighbouring tiles make: the first rule of the table that holds wins, whatever the
// order of the pair.
class ComboDetector {
public:
    // The combo with its tileA and tileB set to the arguments in that order, or null.
    std::unique_ptr<Combo> GetCombo(Tile* tileA, Tile* tileB) const;
};

} // namespace Lumora::Game::Common
