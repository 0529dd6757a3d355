// The lookahead player: it looks at each move's real future on restored copies of the game, leaves
// the game it plays as it was, and takes the move whose future is best.

#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene_manager.h"
#include "game/common/board/game_board.h"
#include "game/invokers/host_bridge.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/lookahead_player.h"
#include "game/scenes/manager_setup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Lumora::Game::Scenes::Bot {
namespace {

// A small board of five colours whose only goal is out of reach, so that a move is worth its score.
std::string ScoreOnlyLevel() {
    nlohmann::json tiles = nlohmann::json::array();
    for (int i = 0; i < 5 * 5; ++i) {
        tiles.push_back({{"$type", "Lumora.Game.Common.CandyTile"},
                         {"type", "RandomCandy"},
                         {"elementType", "None"},
                         {"Layer", 0},
                         {"IsLayered", false}});
    }
    return nlohmann::json{{"id", 90},
                          {"width", 5},
                          {"height", 5},
                          {"tiles", tiles},
                          {"limitType", "Moves"},
                          {"limit", 10},
                          {"goals", nlohmann::json::array({{{"$type", "Lumora.Game.Common.ReachScoreGoal"},
                                                            {"score", 2000000000}}})},
                          {"availableColors", {"Blue", "Green", "Orange", "Purple", "Red"}},
                          {"score1", 1},
                          {"score2", 2},
                          {"score3", 3}}
        .dump();
}

std::unique_ptr<BoardSession> Started(const std::string& levelText, std::uint64_t seed) {
    RegisterBuiltInResources();
    BoardRunSetup setup;
    setup.seed = seed;
    auto session = BoardSession::WithGameScene(std::move(setup));
    StartPuzzleMatchManager(session->runtime().sceneManager());
    Invokers::PlayStandalone(90, levelText);
    session->StartGameScene();
    EXPECT_TRUE(session->StartPlay());
    EXPECT_TRUE(session->Settle().settled);
    return session;
}

TEST(LookaheadPlayerTest, LooksAheadWithoutChangingTheGameItPlays) {
    const std::string level = ScoreOnlyLevel();
    const auto session = Started(level, 7);
    const std::uint64_t before = session->StateHash();
    LookaheadPlayer player(*session);
    const auto move = player.Choose(session->board());
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(session->StateHash(), before);
    ASSERT_TRUE(session->Drag(move->fromX, move->fromY, move->toX, move->toY));
    session->Settle();

    // The same move in a game nobody looked ahead in comes to the same board.
    const auto untouched = Started(level, 7);
    ASSERT_TRUE(untouched->Drag(move->fromX, move->fromY, move->toX, move->toY));
    untouched->Settle();
    EXPECT_EQ(untouched->StateHash(), session->StateHash());
}

TEST(LookaheadPlayerTest, TakesTheMoveWhoseRealFutureScoresMost) {
    const std::string level = ScoreOnlyLevel();
    const auto session = Started(level, 4);
    const std::vector<BotMove> moves = LegalMoves(session->board());
    ASSERT_GE(moves.size(), 2u);
    LookaheadPlayer player(*session);
    const auto chosen = player.Choose(session->board());
    ASSERT_TRUE(chosen.has_value());

    // Each move played in a game of its own from the same seed, cascades and refill included. On this
    // seed the greedy player's first match is not the move that scores most.
    int best = -1;
    int chosenScore = -1;
    for (const BotMove& move : moves) {
        const auto game = Started(level, 4);
        ASSERT_TRUE(game->Drag(move.fromX, move.fromY, move.toX, move.toY));
        game->Settle();
        const int score = game->board().gameState.score;
        best = std::max(best, score);
        if (move == *chosen) {
            chosenScore = score;
        }
    }
    EXPECT_EQ(chosenScore, best);
}

} // namespace
} // namespace Lumora::Game::Scenes::Bot
