/*
 * Accumulates the score in the game state and pushes score and goals to the UI.
 */
#include "game/common/board/game_board.h"

namespace Lumora::Game::Common {

void GameBoard::UpdateScore(int score) {
    gameState.score += score;
    // Points are already counted here, even without a UI.
    if (services.gameUi != nullptr) {
        services.gameUi->SetScore(gameState.score);
        services.gameUi->SetProgressBar(gameState.score);
    }
}

void GameBoard::RefreshGoals() {
    if (services.gameUi != nullptr) {
        services.gameUi->UpdateGoals(gameState);
    }
}

} // namespace Lumora::Game::Common
