// The bot's whole game through the real game scene: the scene decides the end, the tallies come from
// the player's own play, and the hand-back leaves for the post-game scene.

#include "engine/event.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "game/common/board/game_board.h"
#include "game/invokers/host_bridge.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/scene_game.h"
#include "game/scenes/manager_setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Lumora::Game::Scenes::Bot {
namespace {

std::unique_ptr<BoardSession> StartedLevel(int level, std::uint64_t seed) {
    RegisterBuiltInResources();
    BoardRunSetup setup;
    setup.seed = seed;
    auto session = BoardSession::WithGameScene(std::move(setup));
    StartPuzzleMatchManager(session->runtime().sceneManager());
    Invokers::PlayStandalone(level);
    session->StartGameScene();
    EXPECT_TRUE(session->StartPlay());
    return session;
}

TEST(SceneGameTest, AWonGameCountsTheMovesAndLeftAsTheBoardAnnouncedThem) {
    const auto session = StartedLevel(1, 1);
    int movesSpent = 0;
    const Engine::ScopedSubscription spending(Common::GameBoard::MoveSpentEvent,
                                              [&movesSpent] { ++movesSpent; });
    int afterMove = 0;
    GreedyPlayer player;
    SceneGameOptions options;
    options.afterMove = [&afterMove](const BotMove&) { ++afterMove; };
    const SceneGame game = PlaySceneGame(*session, player, options);
    ASSERT_EQ(game.end, SceneGameEnd::Won);
    EXPECT_EQ(game.moves, movesSpent);
    EXPECT_EQ(afterMove, game.moves);
    EXPECT_EQ(game.left, session->board().level->limit - game.moves) << "left when the win was announced";
    EXPECT_GT(game.score, 0);
    EXPECT_GE(game.stars, 1);
    EXPECT_GT(game.cascades, 0);
    // The award's blasts after the win may make more; they are not the player's.
    EXPECT_GT(game.specialCandies, 0);
    EXPECT_LE(game.specialCandies, session->board().specialCandiesMadeByMatches);
}

TEST(SceneGameTest, TheHandBackLeavesTheGameSceneForThePostGameScene) {
    // Listening to the game scene past its end would reach a scene that is gone.
    const auto session = StartedLevel(1, 2);
    GreedyPlayer player;
    SceneGameOptions options;
    options.handBack = true;
    const SceneGame game = PlaySceneGame(*session, player, options);
    EXPECT_NE(game.end, SceneGameEnd::Stuck);
    EXPECT_FALSE(session->HasBoard());
    EXPECT_NE(session->runtime().sceneManager().ActiveScene()->name(), "GameScene");
}

} // namespace
} // namespace Lumora::Game::Scenes::Bot
