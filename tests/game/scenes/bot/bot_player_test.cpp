// The bot's players on real boards: what the greedy one prefers, and that every move either player
// makes is one the board accepts.

#include "engine/resources.h"
#include "game/common/board_fixture.h"
#include "game/scenes/bot/bot_play.h"
#include "game/scenes/bot/bot_player.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Lumora::Testing {
namespace {

using Game::Scenes::Bot::BotMove;
using Game::Scenes::Bot::GreedyPlayer;
using Game::Scenes::Bot::LegalMoves;

Json Goals(Json goals) {
    return {{"goals", std::move(goals)}};
}

class BotPlayerTest : public BoardFixture {
protected:
    // The greedy choice as a drag between two cells, in either direction.
    std::pair<std::pair<int, int>, std::pair<int, int>> GreedyChoice() {
        GreedyPlayer greedy;
        const auto move = greedy.Choose(*board);
        EXPECT_TRUE(move.has_value());
        if (!move) {
            return {};
        }
        std::pair<int, int> a{move->fromX, move->fromY};
        std::pair<int, int> b{move->toX, move->toY};
        return a < b ? std::pair{a, b} : std::pair{b, a};
    }
};

// Two swaps: the left one lines up three candies over jelly, the right one a longer line elsewhere.
const std::vector<std::string> JellyOrLongLine{
    "R:j G:j R:j B O B B",
    "G R:j G O B O O",
    "O B O P G P B",
};

TEST_F(BotPlayerTest, GreedyTakesGoalProgressOverAHigherScore) {
    LoadPicture(JellyOrLongLine, Goals(Json::array({{{"$type", "Lumora.Game.Common.CollectElementGoal"},
                                                     {"elementType", "Jelly"},
                                                     {"amount", 4}}})));
    EXPECT_EQ(GreedyChoice(), (std::pair{std::pair{1, 0}, std::pair{1, 1}}));
}

TEST_F(BotPlayerTest, GreedyTakesTheHighestScoreWhenNoGoalMoves) {
    LoadPicture(JellyOrLongLine);
    // The score goal counts nothing as progress: the longer line wins on the board's own score.
    EXPECT_EQ(GreedyChoice(), (std::pair{std::pair{4, 0}, std::pair{4, 1}}));
}

TEST_F(BotPlayerTest, GreedyCarriesWaterToASproutRatherThanScoreMore) {
    // Left: two dry lines at once. Right: one line, its middle candy on water above a pot sprout.
    LoadPicture({"G R G B O:w O B", "R G R O T B G", "B O B G B P G"},
                Goals(Json::array({{{"$type", "Lumora.Game.Common.CollectCollectableGoal"},
                                    {"collectableType", "PotFlower"},
                                    {"amount", 1}}})));
    StartPlay();
    GreedyPlayer greedy;
    ASSERT_TRUE(Game::Scenes::Bot::PlayBotMove(*session, greedy).has_value());
    EXPECT_EQ(board->gameState.collectedCollectables[Common::CollectableType::PotFlower], 1);
    EXPECT_TRUE(Game::Scenes::Bot::AllGoalsComplete(*board));
}

TEST_F(BotPlayerTest, MovesInvolvingIceOrASpecialBlockAreNotOffered) {
    // The board lists a swap of the top-left cell (it would line up three reds) but refuses the drag.
    for (const std::vector<std::string>& picture :
         {std::vector<std::string>{"R:i G R B", "G R G O", "O B O P"},
          std::vector<std::string>{"C R R B", "R G B O", "G O G G"}}) {
        SCOPED_TRACE(picture.front());
        LoadPicture(picture);
        for (const BotMove& move : LegalMoves(*board)) {
            EXPECT_FALSE(move.fromX == 0 && move.fromY == 0) << "that tile cannot be dragged";
            EXPECT_FALSE(move.toX == 0 && move.toY == 0) << "nothing can be swapped onto that tile";
        }
        EXPECT_FALSE(LegalMoves(*board).empty());
    }
}

TEST_F(BotPlayerTest, EveryMoveEitherPlayerMakesIsAccepted) {
    for (const std::string name : {"random", "greedy"}) {
        SCOPED_TRACE(name);
        const auto text = Engine::Resources::LoadText("Levels/7");
        ASSERT_TRUE(text.has_value());
        board->LoadLevel(*text);
        StartPlay();
        const auto player = Game::Scenes::Bot::MakeBotPlayer(name, 5);
        EXPECT_EQ(player->Name(), name);
        for (int move = 0; move < 12; ++move) {
            const int before = board->StartedSwapCount();
            ASSERT_TRUE(Game::Scenes::Bot::PlayBotMove(*session, *player).has_value()) << "move " << move;
            EXPECT_EQ(board->StartedSwapCount(), before + 1);
            ASSERT_TRUE(board->IsAtRest());
        }
    }
}

TEST_F(BotPlayerTest, AnUnknownPlayerIsRefusedWithTheKnownNames) {
    try {
        (void)Game::Scenes::Bot::MakeBotPlayer("clever", 1);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "unknown player \"clever\"; known players: random, greedy");
    }
}

} // namespace
} // namespace Lumora::Testing
