// The best-k% view: which games count as the best, and how many of them.

#include "app/simulation/best_games.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Lumora::App::Simulation {
namespace {

GameRecord Game(int index, bool won, int left, int score) {
    GameRecord record;
    record.index = index;
    record.won = won;
    record.left = left;
    record.score = score;
    return record;
}

std::vector<int> Indices(const std::vector<GameRecord>& records) {
    std::vector<int> indices;
    for (const GameRecord& record : records) {
        indices.push_back(record.index);
    }
    return indices;
}

TEST(BestGamesTest, RanksWinsFirstThenMoreLeftThenScoreThenIndex) {
    const std::vector<GameRecord> games = {
        Game(0, false, 0, 9000), // a loss, however high it scored, comes after every win
        Game(1, true, 2, 100),   Game(2, true, 5, 50), // more left beats a higher score
        Game(3, true, 2, 300),                         // same left: the higher score first
        Game(4, false, 7, 10),                         // a loss with moves left (stuck) does not rank by them
        Game(5, true, 2, 300),                         // equal to game 3: the lower index first
        Game(6, false, 0, 20),
    };
    EXPECT_EQ(Indices(BestGames(games, 100)), (std::vector<int>{2, 3, 5, 1, 0, 6, 4}));
}

TEST(BestGamesTest, TakesTheShareRoundedUpSoThatAnyGameGivesOne) {
    std::vector<GameRecord> games;
    for (int i = 0; i < 10; ++i) {
        games.push_back(Game(i, i % 2 == 0, i, 10 * i));
    }
    EXPECT_EQ(Indices(BestGames(games, 5)), (std::vector<int>{8}));
    EXPECT_EQ(Indices(BestGames(games, 25)), (std::vector<int>{8, 6, 4}));
    EXPECT_EQ(BestGames(games, 50).size(), 5u);
    EXPECT_TRUE(BestGames({}, 50).empty());
    // The order the records come in does not matter.
    std::reverse(games.begin(), games.end());
    EXPECT_EQ(Indices(BestGames(games, 25)), (std::vector<int>{8, 6, 4}));
}

} // namespace
} // namespace Lumora::App::Simulation
