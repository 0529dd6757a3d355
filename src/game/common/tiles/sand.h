#pragma once

#include "game/common/tiles/special_block.h"

namespace Lumora::Game::Common {

// Grows into a neighbouring cell after quiet moves; otherwise a plain special block.
class Sand : public SpecialBlock {
public:
    Sand() : SpecialBlock(TileKind::Sand, SpecialBlockType::Sand) {}
};

} // namespace Lumora::Game::Common
