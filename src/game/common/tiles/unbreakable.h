#pragma once

#include "game/common/tiles/special_block.h"

namespace Lumora::Game::Common {

// Never taken off: its template is not destructable.
class Unbreakable : public SpecialBlock {
public:
    Unbreakable() : SpecialBlock(TileKind::Unbreakable, SpecialBlockType::Unbreakable) {
        destructable = false;
    }
};

} // namespace Lumora::Game::Common
