/*
 * Lists the row and column through the pressed tile first, then hits each entry on its own,
 * spreading water to it beforehand if the pressed tile has that element.
 */
#include "game/common/moves/cross_power_up.h"

#include "game/common/board/game_board.h"
#include "game/common/tiles/tile.h"

#include <vector>

namespace Lumora::Game::Common {

void CrossPowerUp::Resolve(GameBoard& board, Engine::GameObject* tile) {
    const int cell = board.GetIndexForTile(tile);
    const int width = board.Width();
    const int height = board.Height();
    if (cell < 0 || width <= 0) {
        return;
    }
    const int column = cell % width;
    const int row = cell / width;
    // Read up front, in row order: the cells emptied on the way must not be refilled into the list.
    std::vector<Engine::GameObject*> entries;
    // The crossing cell counts once: a 9 x 9 board gives 17 entries.
    entries.reserve(static_cast<std::size_t>(width + height - 1));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (y == row || x == column) {
                entries.push_back(board.GetTile(x, y));
            }
        }
    }
    // Asked before the loop, as the pressed tile is itself among the entries.
    const bool spreadsWater = board.TileHasElement(tile, ElementType::Water);
    for (Engine::GameObject* entry : entries) {
        if (spreadsWater) {
            board.ExpandWaterInCombo(entry);
        }
        board.SolveSingleTileExplosion(entry, false);
    }
}

} // namespace Lumora::Game::Common
