/*
 * Drives a board session with a bot, for one move or until the game ends. Both paths settle the
 * session first, because goals, limit and legal moves are read from a board at rest. The game loop
 * tests its end conditions before asking for a move, and treats a missing move as a reason to wait
 * and try again.
 */
#include "game/scenes/bot/bot_play.h"

#include "engine/clock.h"
#include "game/common/board/game_board.h"
#include "game/common/state/goals.h"
#include "game/scenes/board_session.h"

namespace Lumora::Game::Scenes::Bot {

namespace {

// A board without a usable move is regenerated one second after it settles; two give it room.
constexpr std::uint64_t RegenerationWaitFrames = 2 * Engine::Clock::FramesPerSecond;
constexpr int RegenerationWaits = 3;

} // namespace

// False without a level. Null goals are skipped, and a level with no goals counts as complete.
bool AllGoalsComplete(const Common::GameBoard& board) {
    if (!board.level) {
        return false;
    }
    for (const auto& goal : board.level->goals) {
        if (goal != nullptr && !goal->IsComplete(board.gameState)) {
            return false;
        }
    }
    return true;
}

std::optional<BotMove> PlayBotMove(BoardSession& session, BotPlayer& player) {
    if (!session.Settle().settled) {
        return std::nullopt;
    }
    const std::optional<BotMove> move = player.Choose(session.board());
    if (!move || !session.Drag(move->fromX, move->fromY, move->toX, move->toY)) {
        return std::nullopt;
    }
    session.Settle();
    return move;
}

BotGame PlayBotGame(BoardSession& session, BotPlayer& player) {
    BotGame game;
    int waits = 0;
    const Common::GameBoard& board = session.board();
    for (;;) {
        if (!session.Settle().settled) {
            game.end = BotGameEnd::NotSettled;
            return game;
        }
        // Checked before the limit, so a last move that completes the goals ends the game as
        // AllGoalsComplete, not LimitUsedUp.
        if (AllGoalsComplete(board)) {
            game.end = BotGameEnd::AllGoalsComplete;
            return game;
        }
        if (board.currentLimit <= 0) {
            game.end = BotGameEnd::LimitUsedUp;
            return game;
        }
        if (PlayBotMove(session, player)) {
            ++game.moves;
            waits = 0;
            continue;
        }
        // Three waits in a row are granted and the fourth failed attempt ends the game; an
        // accepted move resets the count.
        if (++waits > RegenerationWaits) {
            game.end = BotGameEnd::NoMove;
            return game;
        }
        session.RunFrames(RegenerationWaitFrames);
    }
}

} // namespace Lumora::Game::Scenes::Bot
