#include "game/common/moves/color_bomb_power_up.h"

#include "game/common/board/game_board.h"

namespace Lumora::Game::Common {

void ColorBombPowerUp::Resolve(GameBoard& board, Engine::GameObject* tile) {
    const int cell = board.GetIndexForTile(tile);
    const int width = board.Width();
    if (cell < 0 || width <= 0) {
        return;
    }
    board.SolveTileExplosion(tile, false);
    // A layered block that took its hit still stands in the cell; the bomb never lands on top of it.
    if (board.tiles[static_cast<std::size_t>(cell)] == nullptr) {
        board.CreateColorBomb(cell % width, cell / width);
    }
}

} // namespace Lumora::Game::Common
