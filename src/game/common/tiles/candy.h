#pragma once

#include "game/common/tiles/tile.h"
#include "game/common/vocabulary/enums.h"

#include <vector>

namespace Lumora::Game::Common {

// A candy of one colour; striped and wrapped candies are candies too and count for their colour.
class Candy : public Tile {
public:
    Candy() : Tile(TileKind::Candy) {}

    CandyColor color = CandyColor::Blue;

    // [itself], after firing the "Kill" animation when the object is active and has an animator.
    void ExplodeInto(std::vector<GameObject*>& reached) override;
    std::vector<GameObject*> GetTilesInMatch() override;
    // The candy explosion of its colour at its position.
    void ShowExplosionFx(FxPool& pool) override;
    void PreloadExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;
    GameObject* GetLayerObjectFromPool(TilePool& tilePool) override;

    // Whether `tile` is among what Explode returns. It explodes the candy to find out, so it fires the
    // "Kill" animation as Explode does.
    bool Explodes(const GameObject* tile);
    // The same, with `scratch` cleared and used for the blast's list.
    bool Explodes(const GameObject* tile, std::vector<GameObject*>& scratch);

protected:
    explicit Candy(TileKind kind) : Tile(kind) {}
};

} // namespace Lumora::Game::Common
