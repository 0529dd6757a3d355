#pragma once

#include "engine/math.h"
#include "game/common/vocabulary/enums.h"

#include <cstddef>
#include <vector>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

class GameBoard;
class Level;
class LevelTile;
class Tile;
class TilePool;

// The board's one way of taking tile, element and background objects from the pools; it also decides
// when a refill brings a collectable instead of a candy. Made anew on every level load.
class TileFactory {
public:
    using GameObject = Engine::GameObject;
    using Vector2 = Engine::Vector2;

    // A level never owes more collectables than this; a document asking for more is capped (with a
    // warning) rather than allowed to claim memory without bound.
    static constexpr std::size_t MaxEligibleCollectables = 100000;

    explicit TileFactory(TilePool& pool) : tilePool(&pool) {}

    TilePool* tilePool;
    // One entry per collectable that refills may still spawn.
    std::vector<CollectableType> eligibleCollectables;

    GameObject* GetCandyTile(CandyColor candyColor);
    GameObject* GetStripedCandyTile(StripeDirection direction, CandyColor candyColor);
    GameObject* GetWrappedCandyTile(CandyColor candyColor);
    GameObject* GetColorBombTile();
    GameObject* GetSpecialBlockTile(SpecialBlockType specialBlockType, int layer);
    // Collectable pools are plain: the layer is passed on and ignored there.
    GameObject* GetCollectableTile(CollectableType collectableType, int layer);
    GameObject* GetElement(ElementType elementType, int layer, Vector2 position);
    // The object showing `tile` at its current layer, with the board, cell, layer and layering of
    // `tile`, at `position`; null when the tile has no such object.
    GameObject* GetLayerTile(Tile* tile, Vector2 position, GameBoard* board);
    // Dark where the parities of i and j agree (cell (0, 0) is dark), light elsewhere; null for a hole.
    GameObject* InitializeCheckboardBackgroundForTile(int i, int j, const LevelTile* levelTile,
                                                      Vector2 tilePos);

    // Owes one entry per collectable that the level's collect goals ask for; pot flowers are owed
    // nothing, since they grow from pot sprouts.
    void ResetForCurrentLevel(const Level& level);
    // During play (runtime), while collectables are owed: with the level's chance, one of them, taken
    // from its pool and no longer owed. Null otherwise.
    GameObject* CreatingCollectibleTile(bool runtime, const Level& level);
};

} // namespace Lumora::Game::Common
