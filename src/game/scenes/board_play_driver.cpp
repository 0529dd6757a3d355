#include "game/scenes/board_play_driver.h"

#include "core/base_scene.h"
#include "game/common/board/game_board.h"

namespace Lumora::Game::Scenes {

void BoardPlayDriver::Update() {
    if (playing && board != nullptr && (popups == nullptr || !popups->ArePopupsOpen())) {
        board->HandleInput();
    }
}

} // namespace Lumora::Game::Scenes
