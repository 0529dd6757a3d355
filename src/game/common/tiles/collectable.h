#pragma once

#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/enums.h"

#include <vector>

namespace Lumora::Game::Common {

// A beach ball, floaty unicorn or pot flower: collected at the bottom of the board, never blown up.
class Collectable : public Tile {
public:
    Collectable() : Tile(TileKind::Collectable) { destructable = false; }

    CollectableType type = CollectableType::BeachBall;

    void ExplodeInto(std::vector<GameObject*>& reached) override;
    std::vector<GameObject*> GetTilesInMatch() override;
    void ShowExplosionFx(FxPool& pool) override;
    void PreloadExplosionFx(FxPool& pool) override;
    // Collecting, not exploding, counts a collectable.
    void UpdateGameState(GameState& state) override;
    GameObject* GetLayerObjectFromPool(TilePool& tilePool) override;

protected:
    Collectable(TileKind kind, CollectableType collectableType) : Tile(kind), type(collectableType) {
        destructable = false;
    }
};

} // namespace Lumora::Game::Common
