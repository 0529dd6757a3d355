/*
 * Books what a player's move costs: the selected boosters and a life go once, guarded by flags,
 * while a move is spent each time, and only on levels limited by moves.
 */
#include "game/common/board/game_board.h"
#include "game/common/bridge/exit_game_popup_base.h"
#include "game/common/bridge/game_scene_invoker.h"

namespace Lumora::Game::Common {

void GameBoard::PerformMove() {
    OnPlayerInput();
    ClearSuggestedMatch();
    if (level->limitType != LimitType::Moves) {
        return;
    }
    SpendMove();
}

void GameBoard::OnPlayerInput() {
    ExitGamePopupBase::PlayerActed = true;
    ConsumeSelectedBoostersIfPossible();
    ConsumeLifeIfPossible();
}

void GameBoard::ConsumeSelectedBoostersIfPossible() {
    if (consumedBoosters) {
        return;
    }
    // Set before the bridge is looked up, so the step counts as done without one.
    consumedBoosters = true;
    if (GameSceneInvoker* bridge = GameSceneInvoker::lastInstance()) {
        bridge->ConsumeSelectedBoosters();
    }
}

void GameBoard::ConsumeLifeIfPossible() {
    if (consumedLife) {
        return;
    }
    consumedLife = true;
    if (GameSceneInvoker* bridge = GameSceneInvoker::lastInstance()) {
        bridge->ConsumeLife();
    }
}

} // namespace Lumora::Game::Common
