#pragma once

namespace Lumora::Game::Common {

class GameBoard;
class Tile;

// The hits an explosion deals to a cell, given the tile component at hand. The board's own operations
// (CheckElementsToDestroy, DestroySpecialBlocks, ...) take tile objects and wrap these; explosions,
// which already hold the component of every tile they list, call them directly so that no component
// is looked up again per listed tile and neighbours are read from the board's mirror.
namespace BoardHits {

// Whether the cell the tile records (x, y) holds this very tile: false once the tile has left the board.
bool IsInItsCell(const GameBoard& board, const Tile& tile);

// One hit on the element of the tile's cell; a null tile has no cell.
void HitElementOfCell(GameBoard& board, const Tile* tile);

// The special block hit after `tile` exploded: the four neighbours first unless a special candy exploded
// or the scene is in power-up mode, then the tile itself.
void HitSpecialBlocksAfterExplosion(GameBoard& board, Tile* tile, bool didAnySpecialCandyExplode);

// One hit on each special block of the four neighbouring cells: left, right, below, above.
void HitNeighbourSpecialBlocks(GameBoard& board, const Tile& tile);

// One hit on `tile` if it is a destructible special block standing in its cell.
void HitSpecialBlock(GameBoard& board, Tile* tile);

} // namespace BoardHits

} // namespace Lumora::Game::Common
