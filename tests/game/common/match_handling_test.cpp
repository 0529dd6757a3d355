// One pass of match handling: what it explodes, when it starts gravity, how it counts cascades and
// what it reports, driven through the board's own operations.

#include "game/common/board_fixture.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Lumora::Testing {
namespace {

using Common::HandleStrategy;
using Common::TileKind;
using Game::UI::ComplimentType;

class MatchHandlingTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // The fixture's tear-down clears the static event's listeners.
        (void)Common::GameBoard::CascadeMatchEvent.Subscribe([this](int value) {
            cascadeEvents.push_back(value);
            complimentsAtEvent.push_back(static_cast<int>(sceneServices.compliments.size()));
        });
    }

    // The swap the player has just made: the pressed tile now stands at (x, y), the other at (ox, oy).
    void Swapped(int x, int y, int ox, int oy) {
        board->lastSelectedTile = At(x, y);
        board->lastSelectedTileX = x;
        board->lastSelectedTileY = y;
        board->lastSelectedCandyColor = TileAt(x, y)->AsCandy()->color;
        board->lastOtherSelectedTile = At(ox, oy);
        board->lastOtherSelectedTileX = ox;
        board->lastOtherSelectedTileY = oy;
        board->lastOtherSelectedCandyColor = TileAt(ox, oy)->AsCandy()->color;
        board->swapDirection = oy == y ? Common::SwapDirection::Horizontal : Common::SwapDirection::Vertical;
    }

    int CountOnBoard(TileKind kind) const {
        int count = 0;
        for (int y = 0; y < board->Height(); ++y) {
            for (int x = 0; x < board->Width(); ++x) {
                const Common::Tile* tile = TileAt(x, y);
                count += tile != nullptr && tile->Kind() == kind ? 1 : 0;
            }
        }
        return count;
    }

    int CountSpecialCandiesOnBoard() const {
        return CountOnBoard(TileKind::StripedCandy) + CountOnBoard(TileKind::WrappedCandy) +
               CountOnBoard(TileKind::ColorBomb);
    }

    std::vector<int> cascadeEvents;
    // How many compliments had been shown when each cascade event was raised.
    std::vector<int> complimentsAtEvent;
};

TEST_F(MatchHandlingTest, ABoardWithoutAMatchChangesNothingAndReportsNothing) {
    LoadPicture({"R G B", "G B R", "B R G"});
    const std::vector<Engine::GameObject*> before = board->tiles;
    board->consecutiveCascades = 4;

    for (const HandleStrategy strategy :
         {HandleStrategy::IsCascadeMatch, HandleStrategy::IsPlayerMatch, HandleStrategy::CanExpandSand,
          HandleStrategy::IsPlayerMatchThatCanExpandSand}) {
        EXPECT_FALSE(board->HandleMatches(strategy));
        EXPECT_FALSE(board->HandleMatchesAndCollectables(strategy));
    }

    EXPECT_EQ(board->tiles, before);
    EXPECT_EQ(board->consecutiveCascades, 4);
    EXPECT_TRUE(cascadeEvents.empty());
    EXPECT_TRUE(sceneServices.compliments.empty());
    EXPECT_FALSE(board->inputLocked);
    EXPECT_FALSE(board->IsResolving());
}

TEST_F(MatchHandlingTest, APlayersMatchOfThreeExplodesItsCandiesMakesNothingAndFallsAtOnce) {
    LoadPicture({"G B G B", "B G B G", "R R R G"});
    Swapped(2, 2, 3, 2);
    const std::vector<Engine::GameObject*> rowAbove{At(0, 1), At(1, 1), At(2, 1)};
    board->consecutiveCascades = 3;

    ASSERT_TRUE(board->HandleMatches(HandleStrategy::IsPlayerMatchThatCanExpandSand));

    EXPECT_EQ(board->gameState.collectedCandies[Common::CandyColor::Red], 3);
    EXPECT_EQ(CountSpecialCandiesOnBoard(), 0);
    EXPECT_EQ(cascadeEvents, std::vector<int>{0});
    EXPECT_EQ(board->consecutiveCascades, 0);
    // No delay: the grid has already taken the fall when the pass returns.
    EXPECT_TRUE(board->inputLocked);
    EXPECT_EQ((std::vector<Engine::GameObject*>{At(0, 2), At(1, 2), At(2, 2)}), rowAbove);
}

struct SpecialCandyInPassCase {
    std::string name;
    std::string firstCell;
    bool specialCandyExplodes;
};

void PrintTo(const SpecialCandyInPassCase& value, std::ostream* out) {
    *out << value.name;
}

class SpecialCandyInPass : public MatchHandlingTest,
                           public ::testing::WithParamInterface<SpecialCandyInPassCase> {};

TEST_P(SpecialCandyInPass, DelaysGravityAndSparesTheBlocksBesideTheMatch) {
    const SpecialCandyInPassCase& param = GetParam();
    // The crate stands above the match's right-hand candy and outside the stripe's column.
    LoadPicture({"G B C B", param.firstCell + " R R G", "B G B G"});
    Engine::GameObject* fallingCandy = At(1, 0);

    ASSERT_TRUE(board->HandleMatches(HandleStrategy::IsCascadeMatch));

    const int crates = board->gameState.collectedSpecialBlocks[Common::SpecialBlockType::WoodenCrate];
    if (param.specialCandyExplodes) {
        EXPECT_EQ(crates, 0);
        ASSERT_NE(TileAt(2, 0), nullptr);
        EXPECT_EQ(TileAt(2, 0)->Kind(), TileKind::WoodenCrate);
        // PreGravityDelay is 0.2 s, twelve frames.
        RunFrames(11);
        EXPECT_EQ(At(1, 0), fallingCandy);
        EXPECT_EQ(At(1, 1), nullptr);
        RunFrames(1);
        EXPECT_EQ(At(1, 1), fallingCandy);
    } else {
        EXPECT_EQ(crates, 1);
        ASSERT_NE(TileAt(2, 0), nullptr);
        EXPECT_NE(TileAt(2, 0)->Kind(), TileKind::WoodenCrate);
        EXPECT_EQ(At(1, 1), fallingCandy);
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, SpecialCandyInPass,
                         ::testing::Values(SpecialCandyInPassCase{"PlainCandies", "R", false},
                                           SpecialCandyInPassCase{"WithAStripedCandy", "Rv", true}),
                         [](const auto& info) { return info.param.name; });

struct StripeOverSwapCase {
    std::string name;
    std::string stripedCandy;
    bool lineOfFourMakesAStripedCandy;
};

void PrintTo(const StripeOverSwapCase& value, std::ostream* out) {
    *out << value.name;
}

class StripeOverSwappedTile : public MatchHandlingTest,
                              public ::testing::WithParamInterface<StripeOverSwapCase> {};

TEST_P(StripeOverSwappedTile, DecidesWhetherTheLineOfFourMakesAStripedCandy) {
    const StripeOverSwapCase& param = GetParam();
    // A line of four reds on top holding the swapped candy at (2, 0); below, a line of three greens
    // whose striped candy stands in the swapped candy's column.
    LoadPicture({"Y R R R R", "B G B O P", "P B " + param.stripedCandy + " G G"});
    Swapped(2, 0, 2, 1);

    ASSERT_TRUE(board->HandleMatches(HandleStrategy::IsPlayerMatchThatCanExpandSand));

    if (param.lineOfFourMakesAStripedCandy) {
        const Common::Tile* created = TileAt(2, 0);
        ASSERT_NE(created, nullptr);
        ASSERT_EQ(created->Kind(), TileKind::StripedCandy);
        EXPECT_EQ(created->AsCandy()->color, Common::CandyColor::Red);
    } else {
        EXPECT_EQ(At(2, 0), nullptr);
        EXPECT_EQ(CountSpecialCandiesOnBoard(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Stripes, StripeOverSwappedTile,
                         ::testing::Values(StripeOverSwapCase{"VerticalStripeReachesTheSwappedCandy", "Gv",
                                                              false},
                                           StripeOverSwapCase{"HorizontalStripeMissesIt", "Gh", true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MatchHandlingTest, ACascadeDoesNotLookForTheSwappedTilesOfTheMoveBefore) {
    // The same board as a cascade: the tile of the latest swap is still there, but a cascade's special
    // candy is never held back for it (its object may even be a new tile its pool has lent again).
    LoadPicture({"Y R R R R", "B G B O P", "P B Gv G G"});
    Swapped(2, 0, 2, 1);

    ASSERT_TRUE(board->HandleMatches(HandleStrategy::IsCascadeMatch));

    // The striped candy stands in the top row, or stood where the green stripe caught it and fired.
    const std::vector<std::string> sounds = SoundsPlayed();
    const auto stripes = std::count(sounds.begin(), sounds.end(), "LineVerticalHorizontal");
    EXPECT_TRUE(CountOnBoard(TileKind::StripedCandy) == 1 || stripes == 2)
        << CountOnBoard(TileKind::StripedCandy) << " striped candies, " << stripes << " stripes fired";
}

TEST_F(MatchHandlingTest, SixCascadesAfterAMoveEarnGoodSuperAndYummy) {
    // Unbreakable blocks cap every column, so nothing is spawned: each pass's falls line up the
    // next pass's matches, six cascades after the player's pass.
    LoadPicture({"U U U U U", "P O B G O", "P R O R O", "G R G B P", "P G G O G", "G R O B O", "O G R B G",
                 "B O O O B", "O O R G O"});

    ASSERT_TRUE(board->HandleMatches(HandleStrategy::IsPlayerMatch));
    ASSERT_TRUE(Settle());

    EXPECT_EQ(cascadeEvents, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(
        sceneServices.compliments,
        (std::vector<ComplimentType>{ComplimentType::Good, ComplimentType::Super, ComplimentType::Yummy}));
    // Shown in the passes of the 2nd, 4th and 6th cascade, before their events.
    EXPECT_EQ(complimentsAtEvent, (std::vector<int>{0, 0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(board->consecutiveCascades, 6);
    EXPECT_EQ(sceneServices.endGameChecks, 1);
    EXPECT_TRUE(board->GetMatchesToSolve().empty());
}

TEST_F(MatchHandlingTest, CountingCascadesCompliments2nd4thAnd6thAndOnlyAPlayersMatchResets) {
    LoadPicture({"R G B", "G B R", "B R G"});
    struct Step {
        bool isPlayerMatch;
        int expectedCount;
        std::vector<ComplimentType> complimentsSoFar;
    };
    using C = ComplimentType;
    const std::vector<Step> steps{
        {true, 0, {}},
        {false, 1, {}},
        {false, 2, {C::Good}},
        {false, 3, {C::Good}},
        {false, 4, {C::Good, C::Super}},
        {false, 5, {C::Good, C::Super}},
        {false, 6, {C::Good, C::Super, C::Yummy}},
        {false, 7, {C::Good, C::Super, C::Yummy}},
        {false, 8, {C::Good, C::Super, C::Yummy}},
        {true, 0, {C::Good, C::Super, C::Yummy}},
        {false, 1, {C::Good, C::Super, C::Yummy}},
        {false, 2, {C::Good, C::Super, C::Yummy, C::Good}},
    };
    std::vector<int> expectedEvents;
    for (const Step& step : steps) {
        board->HandleMatchCascading(step.isPlayerMatch);
        expectedEvents.push_back(step.expectedCount);
        EXPECT_EQ(board->consecutiveCascades, step.expectedCount);
        EXPECT_EQ(sceneServices.compliments, step.complimentsSoFar) << "after count " << step.expectedCount;
    }
    EXPECT_EQ(cascadeEvents, expectedEvents);
}

TEST_F(MatchHandlingTest, CascadesWithoutASceneCountButShowNothing) {
    LoadPicture({"R G B", "G B R", "B R G"});
    board->services.gameScene = nullptr;
    board->consecutiveCascades = 1;

    board->HandleMatchCascading(false);

    EXPECT_EQ(board->consecutiveCascades, 2);
    EXPECT_EQ(cascadeEvents, std::vector<int>{2});
    EXPECT_TRUE(sceneServices.compliments.empty());
}

struct LaterBlastCase {
    std::string name;
    std::string topOfGreenLine;
    bool colourBombSurvives;
};

void PrintTo(const LaterBlastCase& value, std::ostream* out) {
    *out << value.name;
}

class ColourBombMatchFirst : public MatchHandlingTest,
                             public ::testing::WithParamInterface<LaterBlastCase> {};

TEST_P(ColourBombMatchFirst, ItsColourBombStandsBeforeTheOtherMatchesExplode) {
    const LaterBlastCase& param = GetParam();
    // A cascade: a line of five reds on top, and a vertical line of greens at the right whose top
    // candy may be a horizontal striped candy, whose stripe then runs through the whole top row.
    LoadPicture({"R R R R R B " + param.topOfGreenLine, "B G B G B O G", "G B G B G O G"});

    ASSERT_TRUE(board->HandleMatches(HandleStrategy::IsCascadeMatch));

    const std::vector<std::string> sounds = SoundsPlayed();
    const bool bombExploded = std::find(sounds.begin(), sounds.end(), "ColorBomb") != sounds.end();
    if (param.colourBombSurvives) {
        EXPECT_EQ(CountOnBoard(TileKind::ColorBomb), 1);
        int bombsInTopRow = 0;
        for (int x = 0; x < 5; ++x) {
            bombsInTopRow += TileAt(x, 0) != nullptr && TileAt(x, 0)->Kind() == TileKind::ColorBomb ? 1 : 0;
        }
        EXPECT_EQ(bombsInTopRow, 1);
        EXPECT_FALSE(bombExploded);
    } else {
        // The stripe of the later match caught the colour bomb the first match had made.
        EXPECT_EQ(CountOnBoard(TileKind::ColorBomb), 0);
        EXPECT_TRUE(bombExploded);
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, ColourBombMatchFirst,
                         ::testing::Values(LaterBlastCase{"PlainGreenLine", "G", true},
                                           LaterBlastCase{"GreenLineWithAStripe", "Gh", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MatchHandlingTest, WithoutAMatchACollectableAtTheBottomIsCollectedAndTheColumnFallsAtOnce) {
    LoadPicture({"G B G", "R G B", "BB B G"}, {{"collectableChance", 0}});
    Engine::GameObject* candyAbove = At(0, 1);

    ASSERT_TRUE(board->HandleMatchesAndCollectables(HandleStrategy::CanExpandSand));

    EXPECT_EQ(board->gameState.collectedCollectables[Common::CollectableType::BeachBall], 1);
    EXPECT_TRUE(cascadeEvents.empty());
    EXPECT_TRUE(board->inputLocked);
    EXPECT_EQ(At(0, 2), candyAbove);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(sceneServices.endGameChecks, 1);
}

TEST_F(MatchHandlingTest, AMatchIsHandledBeforeCollectables) {
    LoadPicture({"G B G", "R R R", "BB B G"});

    ASSERT_TRUE(board->HandleMatchesAndCollectables(HandleStrategy::IsCascadeMatch));

    EXPECT_EQ(cascadeEvents, std::vector<int>{1});
    EXPECT_EQ(board->gameState.collectedCandies[Common::CandyColor::Red], 3);
    EXPECT_EQ(board->gameState.collectedCollectables[Common::CollectableType::BeachBall], 0);
}

} // namespace
} // namespace Lumora::Testing
