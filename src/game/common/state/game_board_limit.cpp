/*
 * Starts a level's play and keeps its limit, `currentLimit`, which counts seconds on time levels
 * and moves on move levels. A coroutine lowers it once a second in the first case, `SpendMove`
 * lowers it in the second, and both pass the new value to the game UI if there is one.
 */
#include "engine/runtime.h"
#include "engine/wait.h"
#include "game/common/board/game_board.h"
#include "game/common/bridge/exit_game_popup_base.h"

#include <fmt/format.h>

#include <algorithm>

namespace Lumora::Game::Common {

void GameBoard::StartGame() {
    ExitGamePopupBase::PlayerActed = false;
    SpawnBoosters();
    if (level->limitType == LimitType::Time) {
        countdownRoutine = Engine::Runtime::Get().Start(StartCountdown());
    }
    RestartRegenerateLevelRoutine();
    RestartHighlightBestMatchRoutine();
}

Engine::Routine GameBoard::StartCountdown() {
    while (true) {
        // Tested before the decrement, so the last second is played in full: from 2, the text
        // shows 1 at once and 0 a second later, and the end check runs after two seconds.
        if (currentLimit <= 0) {
            if (services.gameScene != nullptr) {
                services.gameScene->CheckEndGame();
            }
            co_return;
        }
        --currentLimit;
        UpdateLimitText();
        co_await Engine::WaitSeconds(1.0f);
    }
}

void GameBoard::EndGame() {
    countdownRoutine.Stop();
}

// The extra amount replaces the old limit rather than adding to it.
void GameBoard::Continue() {
    if (level->limitType == LimitType::Moves) {
        currentLimit = gameConfig.numExtraMoves;
        if (services.gameUi != nullptr) {
            services.gameUi->SetLimit(currentLimit);
        }
    } else if (level->limitType == LimitType::Time) {
        currentLimit = gameConfig.numExtraTime;
        if (services.gameUi != nullptr) {
            services.gameUi->SetLimit(currentLimit);
        }
        // A countdown that ran out has already returned, so a new routine is needed.
        countdownRoutine = Engine::Runtime::Get().Start(StartCountdown());
    }
}

void GameBoard::UpdateLimitText() {
    if (services.gameUi == nullptr) {
        return;
    }
    if (level->limitType == LimitType::Time) {
        // A time span's minutes and seconds parts: whole hours are dropped from the text.
        const int total = std::max(0, currentLimit);
        // For 3725 seconds, 62 minutes become 2 and 5 seconds remain, giving "02:05".
        services.gameUi->SetLimitText(fmt::format("{:02}:{:02}", (total / 60) % 60, total % 60));
    } else {
        services.gameUi->SetLimit(currentLimit);
    }
}

void GameBoard::QASetMoves(int moves) {
    currentLimit = std::max(0, moves);
    UpdateLimitText();
}

void GameBoard::SpendMove() {
    --currentLimit;
    // Going from 1 to 0 still raises the event; a call at 0 is clamped back and raises nothing.
    if (currentLimit < 0) {
        currentLimit = 0;
    } else {
        MoveSpentEvent.Raise();
    }
    if (services.gameUi != nullptr) {
        services.gameUi->SetLimit(currentLimit);
    }
}

} // namespace Lumora::Game::Common
