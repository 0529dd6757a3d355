// Which special candy a match leaves, in which cell and of which colour.

#include "game/common/board_fixture.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/color_bomb.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/tile.h"
#include "game/common/tiles/wrapped_candy.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Lumora::Testing {
namespace {

using Common::CandyColor;
using Common::HandleStrategy;
using Common::StripeDirection;
using Common::SwapDirection;
using Common::TileKind;

// Column x and row y, both from zero, with row 0 the first string of a picture. In {"G B", "R P"}
// the P stands at {1, 1}.
struct Cell {
    int x = 0;
    int y = 0;
};

// Tests load a picture of the board as it looks after the swap, record that swap with Swapped, run
// a single pass or call one creation method, and then look for the result both in the grid and in
// the pools.
class SpecialCandyCreationTest : public BoardFixture {
protected:
    // The swap the player has just made: the pressed tile now stands in `pressed`, the other in `other`.
    void Swapped(Cell pressed, Cell other, SwapDirection direction) {
        // No tile is moved here: the fields are filled as a finished swap would leave them. Both
        // cells must hold a candy, because the colours are read through AsCandy without a null
        // check.
        board->lastSelectedTile = At(pressed.x, pressed.y);
        board->lastSelectedTileX = pressed.x;
        board->lastSelectedTileY = pressed.y;
        // The colour is stored apart from the tile, and creation takes this stored value rather
        // than asking the line for its colour.
        board->lastSelectedCandyColor = TileAt(pressed.x, pressed.y)->AsCandy()->color;
        board->lastOtherSelectedTile = At(other.x, other.y);
        board->lastOtherSelectedTileX = other.x;
        board->lastOtherSelectedTileY = other.y;
        board->lastOtherSelectedCandyColor = TileAt(other.x, other.y)->AsCandy()->color;
        board->swapDirection = direction;
    }

    // Scans row by row from the top. Callers that read element 0 first assert that the size is 1.
    std::vector<Cell> CellsOf(TileKind kind) const {
        std::vector<Cell> cells;
        for (int y = 0; y < board->Height(); ++y) {
            for (int x = 0; x < board->Width(); ++x) {
                if (TileAt(x, y) != nullptr && TileAt(x, y)->Kind() == kind) {
                    cells.push_back({x, y});
                }
            }
        }
        return cells;
    }

    // Counts the whole board, so a result of 1 also rules out a second special candy somewhere off
    // the expected cell.
    int SpecialCandiesOnBoard() const {
        return static_cast<int>(CellsOf(TileKind::StripedCandy).size() +
                                CellsOf(TileKind::WrappedCandy).size() + CellsOf(TileKind::ColorBomb).size());
    }

    // Active objects of the component's class under the tile pools, on the board or not.
    template <typename T> int ActiveInPools() const {
        std::vector<T*> found;
        // The false leaves inactive objects out. A candy that was taken from its pool and then
        // overwritten in the grid is still active, so it is counted here though CellsOf cannot see
        // it.
        objects.tilePool->gameObject().GetComponentsInChildren<T>(found, false);
        return static_cast<int>(found.size());
    }
};

// One picture with its swap and the expected result. When kind is empty the test returns early, so
// at, color and stripe are not read and may be left as {} or at their defaults.
struct CreationCase {
    std::string name;
    std::vector<std::string> picture;
    Cell pressed;
    Cell other;
    SwapDirection direction;
    // The kind expected at `at`, or none for no special candy anywhere.
    std::optional<TileKind> kind;
    Cell at;
    // Compared when the created tile is a candy, which lets the colour bomb cases leave it out.
    CandyColor color = CandyColor::Red;
    // Compared for a striped candy and ignored for the other kinds.
    StripeDirection stripe = StripeDirection::Horizontal;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of the raw bytes of the struct.
void PrintTo(const CreationCase& value, std::ostream* out) {
    *out << value.name;
}

class PlayersMatch : public SpecialCandyCreationTest, public ::testing::WithParamInterface<CreationCase> {};

// Every picture puts the created candy where nothing is empty below it, so the pass's gravity
// leaves it in its cell.
TEST_P(PlayersMatch, LeavesTheSpecialCandyOfItsShape) {
    const CreationCase& param = GetParam();
    LoadPicture(param.picture);
    Swapped(param.pressed, param.other, param.direction);

    // A single pass without settling, so the board is inspected before later cascades could change
    // it.
    ASSERT_TRUE(board->HandleMatches(HandleStrategy::IsPlayerMatchThatCanExpandSand));

    if (!param.kind) {
        EXPECT_EQ(SpecialCandiesOnBoard(), 0);
        return;
    }
    EXPECT_EQ(SpecialCandiesOnBoard(), 1);
    const Common::Tile* created = TileAt(param.at.x, param.at.y);
    ASSERT_NE(created, nullptr);
    // An assert rather than an expect, because the cast to StripedCandy further down relies on the
    // kind being right.
    ASSERT_EQ(created->Kind(), *param.kind);
    // The tile keeps its own copy of its position, which must agree with the grid cell it was
    // found in.
    EXPECT_EQ(created->x, param.at.x);
    EXPECT_EQ(created->y, param.at.y);
    EXPECT_TRUE(created->gameObject().activeInHierarchy());
    if (created->IsCandy()) {
        EXPECT_EQ(created->AsCandy()->color, param.color);
    }
    if (created->Kind() == TileKind::StripedCandy) {
        EXPECT_EQ(static_cast<const Common::StripedCandy*>(created)->direction, param.stripe);
    }
}

// The two upper rows alternate green and blue so that they form no match; the reds at x 0 to 3 of
// row 2 are the sole line, and the green at {4, 2} stays outside it.
const std::vector<std::string> BottomRowOfFour{"G B G B G", "B G B G B", "R R R R G"};
const std::vector<std::string> BottomRowOfFive{"G B G B G", "B G B G B", "R R R R R"};

// The stripe follows the swap and not the line: HorizontalSwapVerticalFour matches the reds of
// column 1, rows 0 to 3, yet expects Horizontal. The candy lands on whichever swapped tile is in
// the match, so OtherTileOfTheSwapInTheFour, pressed at {2, 1}, expects {2, 2}. In
// FourWithoutTheSwappedTiles both swapped cells are in column 4 while the four covers columns 0 to
// 3, so a player's match leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PlayersMatch,
    ::testing::Values(
        CreationCase{"HorizontalSwapHorizontalFour",
                     BottomRowOfFour,
                     {1, 2},
                     {0, 2},
                     SwapDirection::Horizontal,
                     TileKind::StripedCandy,
                     {1, 2},
                     CandyColor::Red,
                     StripeDirection::Horizontal},
        CreationCase{"VerticalSwapHorizontalFour",
                     BottomRowOfFour,
                     {1, 2},
                     {1, 1},
                     SwapDirection::Vertical,
                     TileKind::StripedCandy,
                     {1, 2},
                     CandyColor::Red,
                     StripeDirection::Vertical},
        CreationCase{"HorizontalSwapVerticalFour",
                     {"G R G B G", "B R B G B", "G R G B G", "B R B G B"},
                     {1, 3},
                     {0, 3},
                     SwapDirection::Horizontal,
                     TileKind::StripedCandy,
                     {1, 3},
                     CandyColor::Red,
                     StripeDirection::Horizontal},
        CreationCase{"OtherTileOfTheSwapInTheFour",
                     BottomRowOfFour,
                     {2, 1},
                     {2, 2},
                     SwapDirection::Vertical,
                     TileKind::StripedCandy,
                     {2, 2},
                     CandyColor::Red,
                     StripeDirection::Vertical},
        CreationCase{
            "Five", BottomRowOfFive, {2, 2}, {2, 1}, SwapDirection::Vertical, TileKind::ColorBomb, {2, 2}},
        CreationCase{"FiveWithTheOtherTileOfTheSwap",
                     BottomRowOfFive,
                     {3, 1},
                     {3, 2},
                     SwapDirection::Vertical,
                     TileKind::ColorBomb,
                     {3, 2}},
        CreationCase{"TShape",
                     {"G B G B G", "B R R R B", "G B R B G", "B G R G B"},
                     {2, 3},
                     {1, 3},
                     SwapDirection::Horizontal,
                     TileKind::WrappedCandy,
                     {2, 3},
                     CandyColor::Red},
        CreationCase{"LShape",
                     {"G B G B G", "P G B G B", "P B G B G", "P P P G B"},
                     {0, 3},
                     {0, 2},
                     SwapDirection::Vertical,
                     TileKind::WrappedCandy,
                     {0, 3},
                     CandyColor::Purple},
        CreationCase{"Three",
                     {"G B G B G", "B G B G B", "R R R G B"},
                     {1, 2},
                     {1, 1},
                     SwapDirection::Vertical,
                     std::nullopt,
                     {}},
        CreationCase{"FourWithoutTheSwappedTiles",
                     BottomRowOfFour,
                     {4, 1},
                     {4, 2},
                     SwapDirection::Vertical,
                     std::nullopt,
                     {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SpecialCandyCreationTest, ACascadeFourTakesARandomCellOfTheLineAndTheLatestSwapsDirection) {
    std::set<int> cellsUsed;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        LoadPicture(BottomRowOfFour);
        // Unlike the line, which is horizontal, so the stripe check below can tell that the
        // direction comes from the swap.
        board->swapDirection = SwapDirection::Vertical;
        // Seeded after the load, so that whatever loading draws cannot shift the sequence the pass
        // starts from.
        Engine::Random::SeedGame(seed);

        ASSERT_TRUE(board->HandleMatches(HandleStrategy::IsCascadeMatch));

        const std::vector<Cell> striped = CellsOf(TileKind::StripedCandy);
        ASSERT_EQ(striped.size(), 1u) << "seed " << seed;
        EXPECT_EQ(striped[0].y, 2);
        EXPECT_LT(striped[0].x, 4) << "the cell of one of the four";
        const Common::Tile* created = TileAt(striped[0].x, striped[0].y);
        EXPECT_EQ(created->AsCandy()->color, CandyColor::Red);
        EXPECT_EQ(static_cast<const Common::StripedCandy*>(created)->direction, StripeDirection::Vertical);
        cellsUsed.insert(striped[0].x);
        // Lets the pass run out before the next round loads its picture.
        ASSERT_TRUE(Settle());
    }
    // Twelve seeds share four possible cells; two different ones are enough to rule out a fixed
    // choice.
    EXPECT_GE(cellsUsed.size(), 2u) << "the cell is drawn, not fixed";
}

// Row 2 and column 2 are both five reds and meet at {2, 2}, so two lines each ask for a bomb in
// the same cell.
TEST_F(SpecialCandyCreationTest, CrossingFivesThroughTheSwappedCandyLeaveOneColourBomb) {
    LoadPicture({"G B R B G", "B G R G B", "R R R R R", "B G R G B", "G B R B G"});
    Swapped({2, 2}, {2, 1}, SwapDirection::Vertical);

    ASSERT_TRUE(board->HandleMatches(HandleStrategy::IsPlayerMatch));

    const std::vector<Cell> bombs = CellsOf(TileKind::ColorBomb);
    ASSERT_EQ(bombs.size(), 1u);
    // The row is not compared: the cells below {2, 2} belong to the vertical five and explode too,
    // so the bomb may fall.
    EXPECT_EQ(bombs[0].x, 2);
    // The second line's bomb would have replaced the first in the cell, leaving it lent out and lost.
    EXPECT_EQ(ActiveInPools<Common::ColorBomb>(), 1);
}

// Rows 0 and 2 each hold three reds, and the reds of column 1 join them through {1, 1}. The
// swapped candy is thus part of two matches, each large enough for a wrapped candy.
TEST_F(SpecialCandyCreationTest, TwoTShapesSharingTheSwappedCandyLeaveOneWrappedCandy) {
    LoadPicture({"R R R B G", "G R B G B", "R R R B G", "B G B G B"});
    ASSERT_EQ(board->GetMatchesToSolve().size(), 2u);
    Swapped({1, 1}, {0, 1}, SwapDirection::Horizontal);

    ASSERT_TRUE(board->HandleMatches(HandleStrategy::IsPlayerMatch));

    const std::vector<Cell> wrapped = CellsOf(TileKind::WrappedCandy);
    ASSERT_EQ(wrapped.size(), 1u);
    // As with the bomb, the row is left open, because the red below at {1, 2} explodes as well.
    EXPECT_EQ(wrapped[0].x, 1);
    EXPECT_EQ(TileAt(wrapped[0].x, wrapped[0].y)->AsCandy()->color, CandyColor::Red);
    EXPECT_EQ(ActiveInPools<Common::WrappedCandy>(), 1);
}

TEST_F(SpecialCandyCreationTest, TheSizeDecidesTheAnswerAndAnOccupiedCellGetsNothing) {
    LoadPicture({"G B G B G", "B G B G B", "R R R R G", "G G G B B"});
    const std::vector<Common::Match> matches = board->GetMatchesToSolve();
    ASSERT_EQ(matches.size(), 2u);
    Swapped({1, 2}, {1, 1}, SwapDirection::Vertical);
    // A copy of the tile pointers, so the later comparison notices any cell that was refilled,
    // even with a candy of the same colour.
    const std::vector<Engine::GameObject*> before = board->tiles;

    // Nothing has exploded: every cell of the four is still taken, so the four says yes but makes nothing.
    EXPECT_TRUE(board->CreateSpecialCandyForMatchIfPossible(matches[0], true));
    EXPECT_TRUE(board->CreateSpecialCandyForMatchIfPossible(matches[0], false));
    // The three greens of row 3 are too short for a special candy. Both values of the last
    // argument give the same answer, so the match size alone decides it.
    EXPECT_FALSE(board->CreateSpecialCandyForMatchIfPossible(matches[1], true));
    EXPECT_FALSE(board->CreateSpecialCandyForMatchIfPossible(matches[1], false));

    EXPECT_EQ(board->tiles, before);
    EXPECT_EQ(ActiveInPools<Common::StripedCandy>(), 0);
}

TEST_F(SpecialCandyCreationTest, TheRelevantCellPrefersThePressedTileAndGivesNullWithoutOne) {
    LoadPicture({"G B G B G", "B G B G B", "R R R R G"});
    const std::vector<Common::Match> matches = board->GetMatchesToSolve();
    ASSERT_EQ(matches.size(), 1u);
    std::vector<std::pair<Cell, CandyColor>> calls;
    // Stands in for the creating step: it notes the cell and colour it was offered and returns
    // null, so nothing is placed on the board.
    const auto record = [&calls](int x, int y, CandyColor color) -> Engine::GameObject* {
        calls.push_back({{x, y}, color});
        return nullptr;
    };
    // Empty the four's cells, as its explosion would, keeping the tiles' recorded cells.
    for (int x = 0; x < 4; ++x) {
        board->SetTile(nullptr, x, 2);
    }

    // Points at row 1, which still has candies, because Swapped reads colours from the tiles and
    // the cells of row 2 are now empty. The fields that matter are overwritten just below.
    Swapped({0, 1}, {0, 1}, SwapDirection::Vertical);
    board->lastSelectedTile = matches[0].tiles[2];
    board->lastSelectedTileX = 2;
    board->lastSelectedTileY = 2;
    // Purple appears nowhere in the picture, so meeting it in the recorded call shows which source
    // the colour came from.
    board->lastSelectedCandyColor = CandyColor::Purple;
    board->lastOtherSelectedTile = matches[0].tiles[1];
    board->lastOtherSelectedTileX = 1;
    board->lastOtherSelectedTileY = 2;
    board->ExecuteForRelevantTileInMatch(matches[0], true, record);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first.x, 2);
    EXPECT_EQ(calls[0].second, CandyColor::Purple) << "the colour recorded for the swap, not the line's";

    // With no pressed tile the other one is used, here tiles[1] at x 1.
    board->lastSelectedTile = nullptr;
    board->ExecuteForRelevantTileInMatch(matches[0], true, record);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].first.x, 1);

    // The green at {4, 2} lies outside the four, so neither swapped tile is in the match and the
    // callback is not run.
    board->lastOtherSelectedTile = At(4, 2);
    EXPECT_EQ(board->ExecuteForRelevantTileInMatch(matches[0], true, record), nullptr);
    EXPECT_EQ(calls.size(), 2u);

    Common::Match empty;
    // The false asks for a cell of the line without regard to the swap; a match with no tiles must
    // yield null before any choice is made.
    EXPECT_EQ(board->ExecuteForRelevantTileInMatch(empty, false, record), nullptr);
    EXPECT_EQ(calls.size(), 2u);
}

} // namespace
} // namespace Lumora::Testing
