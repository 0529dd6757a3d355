/*
 * Clears the static state of the board, the scene invoker and the puzzle match manager, and sets
 * the exit popup's flag back to false, between one game and the next.
 */
#include "game/scenes/game_statics.h"

#include "assets/load_asset_slot.h"
#include "core/sound_manager.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/puzzle_match_manager.h"

namespace Lumora::Game::Scenes {

void ResetGameStatics() {
    Common::GameBoard::ResetStatics();
    Common::GameSceneInvoker::ResetStatics();
    Common::ExitGamePopupBase::PlayerActed = false;
    Common::PuzzleMatchManager::ResetStatics();
}

} // namespace Lumora::Game::Scenes
