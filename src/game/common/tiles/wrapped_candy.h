#pragma once

#include "game/common/tiles/candy.h"

#include <vector>

namespace Lumora::Game::Common {

// Clears the 3 x 3 square around it.
class WrappedCandy : public Candy {
public:
    WrappedCandy() : Candy(TileKind::WrappedCandy) {}

    // Row by row from the top-left of the square, itself in the middle, nulls included.
    void ExplodeInto(std::vector<GameObject*>& reached) override;
    std::vector<GameObject*> GetTilesInMatch() override;
    void ShowExplosionFx(FxPool& pool) override;
    void PreloadExplosionFx(FxPool& pool) override;

private:
    void AppendSquare(std::vector<GameObject*>& out) const;
};

} // namespace Lumora::Game::Common
