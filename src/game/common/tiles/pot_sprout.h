#pragma once

#include "game/common/tiles/special_block.h"

#include <vector>

namespace Lumora::Game::Common {

// Blooms into a pot flower when water reaches it. It is never taken off by an explosion, so the
// effect, goal and layer operations are not available: calling them is a programming error and
// throws std::logic_error naming the operation.
class PotSprout : public SpecialBlock {
public:
    PotSprout() : SpecialBlock(TileKind::PotSprout, SpecialBlockType::PotSprout) { destructable = false; }

    void ExplodeInto(std::vector<GameObject*>& reached) override;
    std::vector<GameObject*> GetTilesInMatch() override;
    void ShowExplosionFx(FxPool& pool) override;
    void PreloadExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;
    GameObject* GetLayerObjectFromPool(TilePool& tilePool) override;
    bool CanContainWater() const override { return true; }
    bool CanCreatePotFlower() const override { return true; }
};

} // namespace Lumora::Game::Common
