// A level's figures from its game records: what each figure is taken over, and that the order the
// records arrive in (threads, shards) changes nothing.

#include "app/simulation/level_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Lumora::App::Simulation {
namespace {

GameRecord Game(int index, bool won, int left, int score, int moves, int cascades, int specials) {
    GameRecord record;
    record.index = index;
    record.seed = 1 + static_cast<std::uint64_t>(index);
    record.won = won;
    record.left = left;
    record.score = score;
    record.stars = won ? std::min(3, score / 1000) : 0;
    record.moves = moves;
    record.cascades = cascades;
    record.specialCandies = specials;
    return record;
}

std::vector<GameRecord> FourGames() {
    std::vector<GameRecord> games = {
        Game(0, true, 4, 3000, 16, 8, 2),
        Game(1, false, 0, 900, 20, 10, 1),
        Game(2, true, 10, 2500, 10, 2, 1),
        Game(3, false, 6, 400, 4, 0, 0),
    };
    games[2].regenerated = true;
    games[3].stuck = true;
    return games;
}

TEST(LevelFiguresTest, EachFigureIsTakenOverTheGamesItSpeaksOf) {
    const Figures figures = ComputeFigures(FourGames());
    EXPECT_EQ(figures.games, 4);
    EXPECT_EQ(figures.wins, 2);
    EXPECT_DOUBLE_EQ(figures.passRate, 0.5);
    EXPECT_NEAR(figures.passInterval.low, 0.150039, 1e-6);
    EXPECT_NEAR(figures.passInterval.high, 0.849961, 1e-6);
    // Left over the wins only: the stuck game's 6 moves do not count.
    ASSERT_TRUE(figures.left.has_value());
    EXPECT_DOUBLE_EQ(figures.left->mean, 7.0);
    EXPECT_DOUBLE_EQ(figures.left->quartiles.q1, 5.5);
    EXPECT_DOUBLE_EQ(figures.left->quartiles.median, 7.0);
    EXPECT_DOUBLE_EQ(figures.left->quartiles.q3, 8.5);
    ASSERT_TRUE(figures.score.has_value());
    EXPECT_DOUBLE_EQ(figures.score->mean, 1700.0);
    EXPECT_DOUBLE_EQ(figures.score->quartiles.median, 1700.0);
    EXPECT_EQ(figures.stars, (std::array<int, 4>{2, 0, 1, 1}));
    EXPECT_DOUBLE_EQ(figures.meanStars, 1.25);
    EXPECT_DOUBLE_EQ(figures.meanMoves, 12.5);
    // Per move over all moves (20 cascades, 4 special candies in 50 moves), not a mean of per-game ratios.
    EXPECT_DOUBLE_EQ(figures.cascadesPerMove, 0.4);
    EXPECT_DOUBLE_EQ(figures.specialCandiesPerMove, 0.08);
    EXPECT_DOUBLE_EQ(figures.regenerated, 0.25);
    EXPECT_DOUBLE_EQ(figures.stuck, 0.25);
}

TEST(LevelFiguresTest, ALevelNeverWonHasNoLeftFigureAndNoMovesDivideNothing) {
    const Figures figures = ComputeFigures({Game(0, false, 0, 0, 0, 0, 0)});
    EXPECT_FALSE(figures.left.has_value());
    EXPECT_DOUBLE_EQ(figures.passRate, 0.0);
    EXPECT_DOUBLE_EQ(figures.cascadesPerMove, 0.0);
    EXPECT_FALSE(ComputeFigures({}).score.has_value());
}

TEST(LevelFiguresTest, TheBestViewTakesTheBestGamesAndTheOrderOfRecordsChangesNothing) {
    std::vector<GameRecord> games = FourGames();
    const LevelFigures figures = ComputeLevelFigures(games);
    // Best 5% and 25% of four games: the one win with 10 left; best 50%: both wins.
    EXPECT_EQ(figures.best[0].games, 1);
    ASSERT_TRUE(figures.best[1].left.has_value());
    EXPECT_DOUBLE_EQ(figures.best[1].left->mean, 10.0);
    EXPECT_EQ(figures.best[2].games, 2);
    EXPECT_DOUBLE_EQ(figures.best[2].passRate, 1.0);

    std::reverse(games.begin(), games.end());
    std::swap(games[0], games[2]);
    const LevelFigures shuffled = ComputeLevelFigures(games);
    EXPECT_DOUBLE_EQ(shuffled.all.score->mean, figures.all.score->mean);
    EXPECT_DOUBLE_EQ(shuffled.all.left->quartiles.q3, figures.all.left->quartiles.q3);
    EXPECT_DOUBLE_EQ(shuffled.best[2].score->mean, figures.best[2].score->mean);
}

} // namespace
} // namespace Lumora::App::Simulation
