#pragma once

#include "game/common/tiles/special_block.h"

#include <vector>

namespace Lumora::Game::Common {

class WoodenCrate : public SpecialBlock {
public:
    WoodenCrate() : SpecialBlock(TileKind::WoodenCrate, SpecialBlockType::WoodenCrate) {}

    // [] while a layered crate keeps layers after this hit; otherwise [itself].
    void ExplodeInto(std::vector<GameObject*>& reached) override;
};

} // namespace Lumora::Game::Common
