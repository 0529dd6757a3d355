#pragma once

#include "game/common/level/internal/level_validation.h"
#include "game/common/tiles/candy.h"

#include <vector>

namespace Lumora::Game::Common {

// Clears its whole row (horizontal) or column (vertical).
class StripedCandy : public Candy {
public:
    // The stripe's room is made with the copy, so that its first explosion in play takes nothing from
    // the heap: a stripe never reaches further than a board's longest side.
    StripedCandy() : Candy(TileKind::StripedCandy) { cachedTiles.reserve(MaxLevelSide); }

    StripeDirection direction = StripeDirection::Horizontal;
    // The non-null tiles the latest Explode reached; the line effects are drawn over them.
    std::vector<GameObject*> cachedTiles;

    // The cells of the row or column, left to right or top to bottom, nulls included.
    void ExplodeInto(std::vector<GameObject*>& reached) override;
    std::vector<GameObject*> GetTilesInMatch() override;
    void ShowExplosionFx(FxPool& pool) override;
    void PreloadExplosionFx(FxPool& pool) override;
    void OnLentFromPool() override;

private:
    void CollectStripe(std::vector<GameObject*>& out, bool record);
};

} // namespace Lumora::Game::Common
