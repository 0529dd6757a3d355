// Every built-in level can be won by a fair player: the greedy bot plays it through the headless
// session from a few fixed seeds (eight: the harder peaks are won by the greedy player about one game in
// three), and at least one game meets every goal within the level's limit.

#include "engine/resources.h"
#include "game/common/board/game_board.h"
#include "game/common/state/goals.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/bot_play.h"

#include <gtest/gtest.h>

#include <string>

namespace Lumora::Game::Scenes::Bot {
namespace {

constexpr int BuiltInLevels = 30;

std::string EndName(BotGameEnd end) {
    switch (end) {
    case BotGameEnd::AllGoalsComplete:
        return "with every goal complete";
    case BotGameEnd::LimitUsedUp:
        return "with the limit used up";
    case BotGameEnd::NoMove:
        return "without a move";
    case BotGameEnd::NotSettled:
        return "unsettled";
    }
    return "?";
}

class GreedyWinsEachLevel : public ::testing::TestWithParam<int> {};

TEST_P(GreedyWinsEachLevel, WithinItsLimitForOneOfAFewSeeds) {
    RegisterBuiltInResources();
    const int level = GetParam();
    const auto text = Engine::Resources::LoadText("Levels/" + std::to_string(level));
    ASSERT_TRUE(text.has_value());
    std::string tried;
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        BoardRunSetup setup;
        setup.seed = seed;
        BoardSession session({}, setup);
        session.LoadLevel(*text);
        session.StartPlay();
        GreedyPlayer greedy;
        const BotGame game = PlayBotGame(session, greedy);
        if (game.end == BotGameEnd::AllGoalsComplete) {
            return;
        }
        ASSERT_NE(game.end, BotGameEnd::NotSettled) << "seed " << seed;
        tried += " seed " + std::to_string(seed) + ": ended " + EndName(game.end) + " after " +
                 std::to_string(game.moves) + " moves with goals at";
        for (const auto& goal : session.board().level->goals) {
            tried += " " + std::to_string(session.board().gameState.GetGoalStateAmount(goal.get())) + "/" +
                     std::to_string(goal->GoalAmount());
        }
        tried += ";";
    }
    FAIL() << "level " << level << " was never won:" << tried;
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, GreedyWinsEachLevel, ::testing::Range(1, BuiltInLevels + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

} // namespace
} // namespace Lumora::Game::Scenes::Bot
