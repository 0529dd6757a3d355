#pragma once

#include "game/scenes/bot/bot_player.h"

namespace Lumora::Game::Scenes {
class BoardSession;
}

namespace Lumora::Game::Scenes::Bot {

// Plays every legal move on a copy of the settled board and keeps the one whose outcome, once its
// cascades have settled, is best: a win first, then the most goal progress, then the most score; ties
// go to the move found first. Each copy is a fresh run restored from a snapshot of the session's game,
// so the outcome is what the rules give, including the refill the move draws. The session is the one
// the player plays; it must outlive the player.
class LookaheadPlayer final : public BotPlayer {
public:
    explicit LookaheadPlayer(BoardSession& session) : session_(session) {}
    std::string_view Name() const override { return "lookahead"; }
    // When the game cannot be snapshotted (which a settled board with no popup open never refuses),
    // the greedy player's choice.
    std::optional<BotMove> Choose(Common::GameBoard& board) override;

private:
    BoardSession& session_;
};

} // namespace Lumora::Game::Scenes::Bot
