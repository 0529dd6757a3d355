/*
 * Chooses a move by trying each legal one on its own copy of the session and comparing what
 * happened. One snapshot is taken up front, each trial restores it, drags, settles and measures
 * the result against the live board's values, and the best outcome wins. Cost therefore grows with
 * the number of legal moves.
 */
#include "game/scenes/bot/lookahead_player.h"

#include "engine/event.h"
#include "engine/runtime.h"
#include "game/common/board/game_board.h"
#include "game/common/state/game_state.h"
#include "game/common/state/goals.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/bot_play.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/snapshot/snapshot.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace Lumora::Game::Scenes::Bot {

namespace {

// Pieces the incomplete goals still ask for; score goals are left to the score, which breaks
// ties.
long GoalDistance(const Common::GameBoard& board) {
    long distance = 0;
    for (const auto& goal : board.level->goals) {
        if (goal == nullptr || goal->IsComplete(board.gameState) ||
            dynamic_cast<const Common::ReachScoreGoal*>(goal.get()) != nullptr) {
            continue;
        }
        const long state = board.gameState.GetGoalStateAmount(goal.get());
        // Here the goal's state is itself the number of pieces left, so it is added as it stands
        // rather than subtracted from an amount.
        if (dynamic_cast<const Common::DestroyAllGoal*>(goal.get()) != nullptr) {
            distance += state;
        } else {
            distance += std::max(0L, static_cast<long>(goal->GoalAmount()) - state);
        }
    }
    return distance;
}

struct Outcome {
    bool won = false;
    long progress = 0;
    long score = 0;

    // Tuples compare left to right: a win with progress 1 beats no win with progress 9, and score
    // matters only when the first two are equal.
    auto Rank() const { return std::make_tuple(won, progress, score); }
};

Outcome TryMove(const nlohmann::json& snapshot, const BotMove& move, long distanceBefore, long scoreBefore) {
    // Each trial skips the frames in which nothing is due; its outcome is the same.
    BoardRunSetup setup;
    setup.fastForward = true;
    const auto copy = RestoreSnapshot(snapshot, std::move(setup));
    bool won = false;
    // Declared after the flag and the copy, so it is destroyed before both and the handler cannot
    // write to a flag that is gone.
    const Engine::ScopedSubscription winning(GameScene::WinEvent, [&won] { won = true; });
    Outcome outcome;
    if (!copy->Drag(move.fromX, move.fromY, move.toX, move.toY)) {
        return outcome;
    }
    copy->Settle();
    const Common::GameBoard& board = copy->board();
    outcome.won = won || AllGoalsComplete(board);
    // A distance of 12 before and 9 after gives 3; the value is negative if the move leaves more
    // to do.
    outcome.progress = distanceBefore - GoalDistance(board);
    outcome.score = board.gameState.score - scoreBefore;
    return outcome;
}

} // namespace

std::optional<BotMove> LookaheadPlayer::Choose(Common::GameBoard& board) {
    const std::vector<BotMove> moves = LegalMoves(board);
    if (moves.empty()) {
        return std::nullopt;
    }
    nlohmann::json snapshot;
    try {
        snapshot = TakeSnapshot(session_);
    } catch (const SnapshotRefused&) {
        GreedyPlayer greedy;
        return greedy.Choose(board);
    }
    const long distance = GoalDistance(board);
    const long score = board.gameState.score;
    std::optional<BotMove> best;
    Outcome bestOutcome;
    for (const BotMove& move : moves) {
        const Outcome outcome = TryMove(snapshot, move, distance, score);
        // Strictly greater, so equal outcomes keep the move listed first.
        if (!best || outcome.Rank() > bestOutcome.Rank()) {
            best = move;
            bestOutcome = outcome;
        }
    }
    // The copies were the thread's current runs in turn; the game goes on in the session's.
    session_.runtime().MakeCurrent();
    return best;
}

} // namespace Lumora::Game::Scenes::Bot
