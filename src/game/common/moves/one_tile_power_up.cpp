/*
 * Hands the pressed tile to the board's power-up explosion and keeps no state.
 */
#include "game/common/moves/one_tile_power_up.h"

#include "game/common/board/game_board.h"

namespace Lumora::Game::Common {

void OneTilePowerUp::Resolve(GameBoard& board, Engine::GameObject* tile) {
    board.SolveTileExplosionViaPowerUp(tile);
}

} // namespace Lumora::Game::Common
