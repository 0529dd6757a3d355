// One simulated game through the real game scene: thinking costs a timed level its seconds, as it
// costs a person, and the player gives up at the out-of-time popup.

#include "app/simulation/simulated_game.h"
#include "engine/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace Lumora::App::Simulation {
namespace {

SimulatedLevel TimedLevel() {
    Lumora::RegisterBuiltInResources();
    auto read = ReadSimulatedLevel("Levels/4");
    const auto* level = std::get_if<SimulatedLevel>(&read);
    if (level == nullptr) {
        ADD_FAILURE() << "level 4 does not read";
        return {};
    }
    EXPECT_EQ(level->limitType, "Time");
    return *level;
}

TEST(SimulatedGameTest, ThinkingCostsATimedLevelItsSecondsAndNothingElse) {
    const SimulatedLevel level = TimedLevel();
    GamePlan quick;
    quick.thinkSeconds = 0;
    GamePlan slow;
    slow.thinkSeconds = 2;
    for (int index = 0; index < 2; ++index) {
        const GameRecord fast = PlaySimulatedGame(level, quick, index);
        const GameRecord thought = PlaySimulatedGame(level, slow, index);
        ASSERT_TRUE(fast.won && thought.won) << "game " << index;
        // The same seed and player make the same moves; two seconds before each are gone from the clock
        // (within the second the countdown ticks by).
        EXPECT_EQ(thought.moves, fast.moves);
        EXPECT_NEAR(fast.left - thought.left, 2 * fast.moves, 1) << "game " << index;
    }
}

TEST(SimulatedGameTest, APlayerThinkingPastTheLimitMakesNoMoveAndGivesUpAtTheOutOfTimePopup) {
    GamePlan plan;
    plan.thinkSeconds = 100; // level 4 has 90 seconds
    const GameRecord record = PlaySimulatedGame(TimedLevel(), plan, 0);
    EXPECT_EQ(record.moves, 0);
    EXPECT_FALSE(record.won);
    EXPECT_FALSE(record.stuck) << "the game ended at its popup";
    EXPECT_EQ(record.left, 0);
    EXPECT_EQ(record.stars, 0);
}

TEST(SimulatedGameTest, TheLookaheadPlayerOutscoresTheGreedyOneWithItsOneMove) {
    // One move of a score goal out of reach: the lookahead takes the move whose real future scores most,
    // the greedy one the best first match it sees.
    Lumora::RegisterBuiltInResources();
    auto read = ReadSimulatedLevel(std::string(LUMORA_TEST_DIR) + "/fixtures/score_goal_one_move.json");
    ASSERT_TRUE(std::holds_alternative<SimulatedLevel>(read));
    const SimulatedLevel& level = std::get<SimulatedLevel>(read);
    GamePlan greedy;
    greedy.thinkSeconds = 0;
    GamePlan lookahead = greedy;
    lookahead.player = "lookahead";
    // Game 3 (seed 4) is one where the greedy player's first match is not the move that scores most.
    const GameRecord plain = PlaySimulatedGame(level, greedy, 3);
    const GameRecord looking = PlaySimulatedGame(level, lookahead, 3);
    EXPECT_EQ(looking.moves, 1);
    EXPECT_FALSE(looking.stuck);
    EXPECT_GT(looking.score, plain.score);
}

} // namespace
} // namespace Lumora::App::Simulation
