#pragma once

#include "game/common/tiles/collectable.h"

namespace Lumora::Game::Common {

// What a pot sprout becomes when water reaches it; collected like any collectable.
class PotFlower : public Collectable {
public:
    PotFlower() : Collectable(TileKind::PotFlower, CollectableType::PotFlower) {}
};

} // namespace Lumora::Game::Common
