#pragma once

#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/enums.h"

#include <vector>

namespace Lumora::Game::Common {

// A block that does not fall and is not matched: wooden crates, sand, unbreakable blocks, pot
// sprouts. Its own blast takes nothing off; the special block hits of the board remove its layers.
class SpecialBlock : public Tile {
public:
    SpecialBlockType type = SpecialBlockType::WoodenCrate;

    void ExplodeInto(std::vector<GameObject*>& reached) override;
    std::vector<GameObject*> GetTilesInMatch() override;
    // The effect of its kind, when the kind has an effect pool.
    void ShowExplosionFx(FxPool& pool) override;
    void PreloadExplosionFx(FxPool& pool) override;
    // Counts one destroyed block once no layer is left.
    void UpdateGameState(GameState& state) override;
    // The object for the current Layer from the layered pool of its kind.
    GameObject* GetLayerObjectFromPool(TilePool& tilePool) override;
    bool CanContainWater() const override { return false; }

protected:
    SpecialBlock(TileKind kind, SpecialBlockType blockType) : Tile(kind), type(blockType) {}
};

} // namespace Lumora::Game::Common
