/*
 * Lets the board handle input during play while no popup is open, and keeps frames due during a
 * drag.
 */
#include "game/scenes/board_play_driver.h"

#include "core/base_scene.h"
#include "engine/clock.h"
#include "game/common/board/game_board.h"

namespace Lumora::Game::Scenes {

std::uint64_t BoardPlayDriver::NextFrameDue(std::uint64_t lastFrame) const {
    // With a tile held after frame 41, frame 42 is due; otherwise this asks for none.
    return playing && board != nullptr && board->drag && board->selectedTile != nullptr
               ? lastFrame + 1
               : Engine::Clock::Never;
}

void BoardPlayDriver::Update() {
    if (playing && board != nullptr && (popups == nullptr || !popups->ArePopupsOpen())) {
        board->HandleInput();
    }
}

} // namespace Lumora::Game::Scenes
