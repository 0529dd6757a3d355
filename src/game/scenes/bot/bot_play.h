#pragma once

#include "game/scenes/bot/bot_player.h"

#include <optional>

namespace Lumora::Game::Scenes {
class BoardSession;
}

namespace Lumora::Game::Scenes::Bot {

// Whether every goal of the loaded level reports complete.
bool AllGoalsComplete(const Common::GameBoard& board);

// One move on a settled board: the player's choice, dragged through the session's pointer, then
// settled. Answers the move made, or none when the board offered none (or the board did not come to
// rest, which a caller sees in the session).
std::optional<BotMove> PlayBotMove(BoardSession& session, BotPlayer& player);

enum class BotGameEnd {
    AllGoalsComplete,
    LimitUsedUp,
    NoMove,
    NotSettled,
};

struct BotGame {
    BotGameEnd end = BotGameEnd::NoMove;
    // Accepted moves.
    int moves = 0;
};

// Plays a started level until every goal reports complete or the limit (moves, or seconds) is used
// up. A board without a legal move is given the time its regeneration takes before the player gives
// up.
BotGame PlayBotGame(BoardSession& session, BotPlayer& player);

} // namespace Lumora::Game::Scenes::Bot
