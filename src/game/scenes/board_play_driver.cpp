#include "game/scenes/board_play_driver.h"

#include "game/common/board/game_board.h"

namespace Lumora::Game::Scenes {

void BoardPlayDriver::Update() {
    if (playing && board != nullptr) {
        board->HandleInput();
    }
}

} // namespace Lumora::Game::Scenes
