#pragma once

#include "game/common/tiles/tile.h"

#include <vector>

namespace Lumora::Game::Common {

// Clears every candy of the board's most frequent colour. Not a candy itself.
class ColorBomb : public Tile {
public:
    ColorBomb() : Tile(TileKind::ColorBomb) {}

    // The candies of the most frequent colour in cell-index order, then itself.
    void ExplodeInto(std::vector<GameObject*>& reached) override;
    std::vector<GameObject*> GetTilesInMatch() override;
    void ShowExplosionFx(FxPool& pool) override;
    void PreloadExplosionFx(FxPool& pool) override;
    // A colour bomb counts for no goal.
    void UpdateGameState(GameState& state) override;
    GameObject* GetLayerObjectFromPool(TilePool& tilePool) override;

private:
    void AppendCandiesOfMostFrequentColor(std::vector<GameObject*>& reached);
};

} // namespace Lumora::Game::Common
