#pragma once

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

class LevelTile;
class TilePool;

// Takes the tile object a level cell asks for from the pools: the candy pool of its colour (layer 0),
// the special candy it decodes to (layer 0), its block's layered pool for max(1, Layer), its
// collectable's pool (layer 0). Null for holes and plain cells, and for a candy cell still holding
// RandomCandy, which the fill colours before picking.
Engine::GameObject* PickFromPool(const LevelTile& levelTile, TilePool& pool);

} // namespace Lumora::Game::Common
