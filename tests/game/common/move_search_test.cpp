/*
 * Checks how the board finds and judges moves: it simulates swaps, measures the lines they make,
 * lists the possible ones, previews and scores their tiles, filters out unusable ones, looks for
 * playable colour bombs and readies effect copies. Each test loads a board drawn as rows of text,
 * fetches tiles from it by cell, queries the board and compares the answer. Swaps and tiles are
 * turned into texts such as "2,0-3,0" (column, then row, counted from the top left), so a failure
 * shows cells, not pointers. The picture has to be loaded before any swap is built, because a swap
 * holds the tiles themselves.
 */
#include "core/object_pool.h"
#include "engine/game_object.h"
#include "engine/object_template.h"
#include "engine/random.h"
#include "game/common/board/game_board.h"
#include "game/common/board_fixture.h"
#include "game/common/matching/match.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/tiles/tile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Lumora::Testing {
namespace {

using Common::ConsiderMatchMode;
using Common::Swap;
using Engine::GameObject;

// Lets the case tables name cells before a board exists; SwapOf turns them into tiles once the
// picture is loaded.
struct Cell {
    int x = 0;
    int y = 0;
};

// "2,0-3,0": tileA's cell, then tileB's.
std::string CellOf(const GameObject* tile) {
    // A null tile and an object without a Tile component both end as "null", so a wrong result
    // prints as a text mismatch and does not crash the test.
    const Common::Tile* component = tile != nullptr ? tile->GetComponent<Common::Tile>() : nullptr;
    // The position comes from the tile's own x and y, so it is the cell where the tile stands now.
    // A simulated swap leaves it alone.
    return component != nullptr ? std::to_string(component->x) + "," + std::to_string(component->y) : "null";
}

// Keeps the order of the swaps and of the two tiles within each, so comparing the texts also
// checks the scan order and which tile is tileA.
std::vector<std::string> Describe(const std::vector<Swap>& swaps) {
    std::vector<std::string> texts;
    for (const Swap& swap : swaps) {
        texts.push_back(CellOf(swap.tileA.Get()) + "-" + CellOf(swap.tileB.Get()));
    }
    return texts;
}

std::vector<std::string> Describe(const std::vector<GameObject*>& tiles) {
    std::vector<std::string> texts;
    for (const GameObject* tile : tiles) {
        texts.push_back(CellOf(tile));
    }
    return texts;
}

class MoveSearch : public BoardFixture {
protected:
    // Looks the tiles up at the time of the call, so it must follow LoadPicture. The order counts:
    // a becomes tileA, which the previews treat differently from tileB.
    Swap SwapOf(Cell a, Cell b) const { return Swap{At(a.x, a.y), At(b.x, b.y)}; }
};

// ---- simulated swaps and line lengths ----

TEST_F(MoveSearch, SimulatedSwapExchangesOnlyTheTwoTiles) {
    LoadPicture({"R G B"});
    const Swap swap = SwapOf({0, 0}, {1, 0});
    EXPECT_EQ(board->GetTileWhenSimulatingSwap(0, 0, &swap), At(1, 0));
    EXPECT_EQ(board->GetTileWhenSimulatingSwap(1, 0, &swap), At(0, 0));
    EXPECT_EQ(board->GetTileWhenSimulatingSwap(2, 0, &swap), At(2, 0));
    // A null swap means the board as it is.
    EXPECT_EQ(board->GetTileWhenSimulatingSwap(0, 0, nullptr), At(0, 0));
    // Column 3 lies just past this board of three columns; the lookup answers null there even with
    // a swap given.
    EXPECT_EQ(board->GetTileWhenSimulatingSwap(3, 0, &swap), nullptr);
}

struct LengthCase {
    std::string name;
    std::vector<std::string> picture;
    // Left empty to measure the board as it stands.
    std::optional<std::pair<Cell, Cell>> swap;
    Cell at;
    // The expected lengths are 0 for a run of fewer than three, not the length of the run: two
    // reds side by side count as 0.
    int horizontal;
    int vertical;
};

// GoogleTest finds this overload through the namespace of the type and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const LengthCase& value, std::ostream* out) {
    *out << value.name;
}

class MatchLengths : public MoveSearch, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(MatchLengths, CountTheLinesThroughACellAfterTheSwap) {
    const LengthCase& c = GetParam();
    LoadPicture(c.picture);
    std::optional<Swap> swap;
    if (c.swap) {
        swap = SwapOf(c.swap->first, c.swap->second);
    }
    // Points into the local optional, which therefore has to outlive every query below; null
    // stands for no swap.
    const Swap* simulated = swap ? &*swap : nullptr;
    EXPECT_EQ(board->CalculateHorizontalMatchLength(c.at.x, c.at.y, simulated), c.horizontal);
    EXPECT_EQ(board->CalculateVerticalMatchLength(c.at.x, c.at.y, simulated), c.vertical);
    // The yes-or-no queries must agree with the lengths for the same cell and swap, and HasMatch
    // must be true as soon as one direction has a line.
    EXPECT_EQ(board->HasHorizontalMatch(c.at.x, c.at.y, simulated), c.horizontal > 0);
    EXPECT_EQ(board->HasVerticalMatch(c.at.x, c.at.y, simulated), c.vertical > 0);
    EXPECT_EQ(board->HasMatch(c.at.x, c.at.y, simulated), c.horizontal > 0 || c.vertical > 0);
}

// In SwapCompletesAColumn the column G R G G becomes R G G G, so cell (0,1) is the top of a
// vertical line of 3. In BothDirectionsAtOnce the red of (1,0) drops to (1,1): row 1 reads O R R R
// and column 1 reads G R R R, 3 each way. In ColourBombBreaksTheCount the bomb cuts off the first
// red, which leaves two and so a length of 0.
INSTANTIATE_TEST_SUITE_P(
    Pictures, MatchLengths,
    ::testing::Values(
        LengthCase{"BoardAsItIs", {"R R R G"}, std::nullopt, {1, 0}, 3, 0},
        LengthCase{"TwoAreNoLine", {"R R G"}, std::nullopt, {0, 0}, 0, 0},
        LengthCase{"SwapCompletesARow", {"R R G R"}, std::pair{Cell{2, 0}, Cell{3, 0}}, {2, 0}, 3, 0},
        LengthCase{"TheOtherCellOfThatSwap", {"R R G R"}, std::pair{Cell{2, 0}, Cell{3, 0}}, {3, 0}, 0, 0},
        LengthCase{
            "SwapCompletesAColumn", {"G", "R", "G", "G"}, std::pair{Cell{0, 0}, Cell{0, 1}}, {0, 1}, 0, 3},
        LengthCase{
            "SameColoursSwappedKeepTheirLine", {"R R R"}, std::pair{Cell{0, 0}, Cell{1, 0}}, {0, 0}, 3, 0},
        LengthCase{"LineOfFiveThroughTheSwappedCell",
                   {"R R G R R", "B O R O B"},
                   std::pair{Cell{2, 0}, Cell{2, 1}},
                   {2, 0},
                   5,
                   0},
        LengthCase{"SpecialCandiesCount", {"R Rh G Rw"}, std::pair{Cell{2, 0}, Cell{3, 0}}, {2, 0}, 3, 0},
        LengthCase{"BothDirectionsAtOnce",
                   {"B R B G", "O G R R", "P R O B", "G R P O"},
                   std::pair{Cell{1, 0}, Cell{1, 1}},
                   {1, 1},
                   3,
                   3},
        LengthCase{"ColourBombHasNoLine", {"* R R"}, std::nullopt, {0, 0}, 0, 0},
        LengthCase{"EmptyCellHasNoLine", {". R R"}, std::nullopt, {0, 0}, 0, 0},
        LengthCase{"ColourBombBreaksTheCount", {"R * R R"}, std::nullopt, {2, 0}, 0, 0}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return info.param.name; });

// ---- possible swaps ----

struct SearchCase {
    std::string name;
    std::vector<std::string> picture;
    // Compared element by element, so the swaps must stand in the order in which the search finds
    // them.
    std::vector<std::string> expected;
};

void PrintTo(const SearchCase& value, std::ostream* out) {
    *out << value.name;
}

class PossibleSwaps : public MoveSearch, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(PossibleSwaps, ListEverySwapThatMakesALineInScanOrder) {
    LoadPicture(GetParam().picture);
    EXPECT_EQ(Describe(board->GetCurrentPossibleSwaps()), GetParam().expected);
}

// RightThenBelow shows all three kinds of hit around the green of (2,0). Swapped with its left
// neighbour the row reads R G R R R, with its right one R R R G R, and with the red below it R R R
// R R. Ice does not keep a swap off this list; that filter belongs to
// GetPossibleSwapsWithoutBoosters. An empty cell or a hole does, even where the red beside it
// would complete a row.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PossibleSwaps,
    ::testing::Values(SearchCase{"OneSwap", {"R R G R", "B G B Y"}, {"2,0-3,0"}},
                      // Row by row; at each cell the swap to the right, then the one below.
                      SearchCase{
                          "RightThenBelow", {"R R G R R", "B O R O B"}, {"1,0-2,0", "2,0-3,0", "2,0-2,1"}},
                      SearchCase{"SpecialBlockMayTakePart", {"R R C R"}, {"2,0-3,0"}},
                      SearchCase{"ColourBombMayTakePart", {"R R * R"}, {"2,0-3,0"}},
                      SearchCase{"NoSwapWithAnEmptyCell", {"R R . R"}, {}},
                      SearchCase{"NoSwapAcrossAHole", {"R R # R"}, {}},
                      SearchCase{"NoSwapMakesALine", {"R G B", "G B R", "B R G"}, {}},
                      SearchCase{"IcedCellsAreListed", {"R R G R:i"}, {"2,0-3,0"}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// The search reads a grid of colours of its own, eight cells at a time; it must agree with asking
// HasMatch for every swap, on boards narrower and wider than eight cells.
TEST_F(MoveSearch, PossibleSwapsAgreeWithHasMatchOnMixedBoards) {
    // The four plain colours stand in the list twice, which doubles their share among the tokens
    // and makes lines likelier, while specials, blocks, gaps, holes, ice and jelly still turn up
    // in between.
    static const std::vector<std::string> tokens{"R",  "G",  "B", "Y", "R", "G", "B",   "Y",  "Rh",
                                                 "Gv", "Bw", "*", "C", ".", "#", "R:i", "G:j"};
    // The fixed seed gives the same boards on every run, so the round number in a failure message
    // is enough to find the board again.
    Engine::Random random(20240611);
    for (int round = 0; round < 40; ++round) {
        const int width = random.Range(1, 13);
        const int height = random.Range(1, 13);
        std::vector<std::string> picture;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                // A space separates the cells but does not lead the row. The index stays inside
                // the list only because Range leaves out its upper end.
                row += (x > 0 ? " " : "") +
                       tokens[static_cast<std::size_t>(random.Range(0, static_cast<int>(tokens.size())))];
            }
            picture.push_back(row);
        }
        LoadPicture(picture);

        // Built the slow way, one HasMatch question per swap end, yet in the same order as the
        // search: row by row, right before below. Any other order here would fail the comparison
        // even with the same swaps.
        std::vector<Swap> expected;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (At(x, y) == nullptr) {
                    continue;
                }
                // Looking only right and below meets each neighbouring pair once, with the left or
                // upper tile as tileA. A neighbour that is null, or past the edge, gives no swap.
                if (x < width - 1 && At(x + 1, y) != nullptr) {
                    const Swap swap{At(x, y), At(x + 1, y)};
                    // One line at either end is enough, and a swap that makes lines at both ends
                    // is still added only once.
                    if (board->HasMatch(x, y, &swap) || board->HasMatch(x + 1, y, &swap)) {
                        expected.push_back(swap);
                    }
                }
                if (y < height - 1 && At(x, y + 1) != nullptr) {
                    const Swap swap{At(x, y), At(x, y + 1)};
                    if (board->HasMatch(x, y, &swap) || board->HasMatch(x, y + 1, &swap)) {
                        expected.push_back(swap);
                    }
                }
            }
        }
        // A mismatch ends the test at the first board that disagrees.
        ASSERT_EQ(Describe(board->GetCurrentPossibleSwaps()), Describe(expected)) << "round " << round;
    }
}

TEST_F(MoveSearch, OutParameterFormIsClearedAndRefilledInPlace) {
    LoadPicture({"R R G R R", "B O R O B"});
    // Four stale swaps, none of which makes a line on this board. The search finds three, so the
    // result fits into the storage the vector already has, and any entry left over would show up
    // in the comparison.
    std::vector<Swap> out{SwapOf({0, 0}, {0, 1}), SwapOf({0, 0}, {0, 1}), SwapOf({0, 0}, {0, 1}),
                          SwapOf({0, 0}, {0, 1})};
    const Swap* storage = out.data();
    board->GetCurrentPossibleSwaps(out);
    EXPECT_EQ(out, board->GetCurrentPossibleSwaps());
    // An unchanged address shows that the buffer was reused: clearing a vector keeps its capacity,
    // while assigning a new vector to it could replace the storage.
    EXPECT_EQ(out.data(), storage);
}

TEST_F(MoveSearch, RecalculatingStoresTheSwapsOfTheCurrentGrid) {
    LoadPicture({"R R G R", "B G B Y"});
    // Plants a swap that makes no line here, so the check below fails if recalculating adds to the
    // old list or leaves it as it was.
    board->possibleSwaps = {SwapOf({0, 0}, {0, 1})};
    board->RecalculatePossibleSwaps();
    EXPECT_EQ(Describe(board->possibleSwaps), (std::vector<std::string>{"2,0-3,0"}));
}

// After an accepted swap the list reads as the swapped grid's search, even when it is first read once
// the swap's explosions and falls have changed the board: tiles that left since stay listed by their
// old loans.
TEST_F(MoveSearch, AfterASwapTheListHoldsTheSwappedGridsSwapsWhenReadLater) {
    // The blue of (2, 1) moved up lines up three blues in row 0.
    LoadPicture({"B B R G P", "O P B Y O", "G R O P Y"});
    StartPlay();
    Drag(2, 1, 2, 0);
    ASSERT_TRUE(board->possibleSwaps.IsSearchPending()) << "the swapped grid waits for its search";
    // Taken while the swapped grid still stands, as the reference for the later check. After the
    // falls the same call answers for a different board.
    const std::vector<Swap> swapped = board->GetCurrentPossibleSwaps();
    ASSERT_FALSE(swapped.empty());

    RunSeconds(0.5);
    // Without this the next check would prove little: if the board still had the same swaps, a
    // list searched late would look the same as one belonging to the swapped grid.
    ASSERT_NE(board->GetCurrentPossibleSwaps(), swapped) << "the blues have gone and new tiles fell";
    // This comparison is the test's first read of the list itself, and reading it settles the
    // pending search. The flag can therefore only be checked afterwards.
    EXPECT_EQ(board->possibleSwaps, swapped);
    EXPECT_FALSE(board->possibleSwaps.IsSearchPending());
}

// ---- what a swap would match ----

// tileA (2,0) would make a row of three where it lands, tileB a row of four.
TEST_F(MoveSearch, FirstMatchOnlyLooksWhereTileAMovesFirst) {
    LoadPicture({"G G R G", "R R G Y"});
    const Swap swap = SwapOf({2, 0}, {2, 1});
    ASSERT_EQ(Describe(board->GetCurrentPossibleSwaps()), (std::vector<std::string>{"2,0-3,0", "2,0-2,1"}));
    // The red tileA lands in (2,1) and completes R R R in row 1. It is still written as "2,0"
    // because the texts give the cells where tiles stand before the swap.
    EXPECT_EQ(Describe(board->GetTilesThatWouldMatch(swap, ConsiderMatchMode::FirstMatchOnly)),
              (std::vector<std::string>{"2,0", "1,1", "0,1"}));
    // Adds tileB's line after tileA's: the green lands in (2,0) and row 0 reads G G G G, listed as
    // the moved tile, then the left side going outwards, then the right.
    EXPECT_EQ(Describe(board->GetTilesThatWouldMatch(swap, ConsiderMatchMode::AllMatches)),
              (std::vector<std::string>{"2,0", "1,1", "0,1", "2,1", "1,0", "0,0", "3,0"}));
}

// The green tileA would land between two oranges and make nothing, so the red tileB, completing
// five in row 0, supplies the first match.
TEST_F(MoveSearch, FirstMatchOnlyFallsBackToTileBsCell) {
    LoadPicture({"R R G R R", "B O R O B"});
    const Swap swap = SwapOf({2, 0}, {2, 1});
    EXPECT_EQ(Describe(board->GetTilesThatWouldMatch(swap, ConsiderMatchMode::FirstMatchOnly)),
              (std::vector<std::string>{"2,1", "1,0", "0,0", "3,0", "4,0"}));
}

// Either half of a swap may be missing. The red of (3,0) would complete a row in (2,0), yet with
// no partner the answer is an empty list and the score is 0.
TEST_F(MoveSearch, NoTilesForASwapWithAMissingTile) {
    LoadPicture({"R R G R"});
    EXPECT_TRUE(
        board->GetTilesThatWouldMatch(Swap{At(2, 0), nullptr}, ConsiderMatchMode::AllMatches).empty());
    EXPECT_TRUE(
        board->GetTilesThatWouldMatch(Swap{nullptr, At(3, 0)}, ConsiderMatchMode::AllMatches).empty());
    EXPECT_EQ(board->CalculateMatchScore(Swap{At(2, 0), nullptr}), 0);
}

struct MatchingCase {
    std::string name;
    std::vector<std::string> picture;
    Cell a;
    Cell b;
    // The tiles tileA brings into a match where it lands, tileA first.
    std::vector<std::string> matching;
    // Counts what both tiles would make, whereas the list above covers tileA alone; the two can
    // differ, as with a colour bomb.
    int score;
};

void PrintTo(const MatchingCase& value, std::ostream* out) {
    *out << value.name;
}

class SwapPreview : public MoveSearch, public ::testing::WithParamInterface<MatchingCase> {};

TEST_P(SwapPreview, ListsTheLinesTileAWouldMakeAndScoresTheSwap) {
    const MatchingCase& c = GetParam();
    LoadPicture(c.picture);
    const Swap swap = SwapOf(c.a, c.b);
    // The last two arguments are the cell where tileA lands, which is tileB's present cell, and
    // not the cell it comes from.
    EXPECT_EQ(Describe(board->GetTilesThatAreMatching(swap.tileA.Get(), swap, c.b.x, c.b.y)), c.matching);
    EXPECT_EQ(board->CalculateMatchScore(swap), c.score);
}

// Corner lists five tiles but scores 7, one more than its two lines of 3 added up, with the shared
// tile counted in both. In the two cases with a hidden crossing line the list stops at the line of
// five, yet the score of 9 is one more than 5 + 3, so the crossing line still counts there. A
// candy without a line is listed alone and scores 0. A colour bomb does not even list itself, and
// the 3 comes from the red that takes its place.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SwapPreview,
    ::testing::Values(
        MatchingCase{"RowOfThree", {"R R G R"}, {3, 0}, {2, 0}, {"3,0", "1,0", "0,0"}, 3},
        MatchingCase{"RowOfFour", {"R R G R", "B B R B"}, {2, 1}, {2, 0}, {"2,1", "1,0", "0,0", "3,0"}, 4},
        // A line of five is worth one more than its length.
        MatchingCase{
            "RowOfFive", {"R R G R R", "B O R O B"}, {2, 1}, {2, 0}, {"2,1", "1,0", "0,0", "3,0", "4,0"}, 6},
        // Crossing lines of three: both lines, the row first.
        MatchingCase{"Corner",
                     {"B R B G", "O G R R", "P R O B", "G R P O"},
                     {1, 0},
                     {1, 1},
                     {"1,0", "2,1", "3,1", "1,2", "1,3"},
                     7},
        // A line of five is the whole preview: the column through the cell is left out.
        MatchingCase{"RowOfFiveHidesTheColumn",
                     {"B G R G B", "R R B R R", "G B R B G", "O P R P O"},
                     {2, 0},
                     {2, 1},
                     {"2,0", "1,1", "0,1", "3,1", "4,1"},
                     9},
        MatchingCase{"ColumnOfFiveHidesTheRow",
                     {"B R G O", "G R B P", "R B R R", "G R B P", "B R G O"},
                     {0, 2},
                     {1, 2},
                     {"0,2", "1,1", "1,0", "1,3", "1,4"},
                     9},
        MatchingCase{"NoLineIsTheTileAlone", {"R G B Y"}, {0, 0}, {1, 0}, {"0,0"}, 0},
        MatchingCase{"ColourBombBringsNothing", {"R R * R"}, {2, 0}, {3, 0}, {}, 3}),
    [](const ::testing::TestParamInfo<MatchingCase>& info) { return info.param.name; });

TEST_F(MoveSearch, ScoresThreeAndSixForALineOfThreeAndALineOfFive) {
    LoadPicture({"R R G R R", "B O R O B"});
    std::vector<int> scores;
    for (const Swap& swap : board->GetCurrentPossibleSwaps()) {
        scores.push_back(board->CalculateMatchScore(swap));
    }
    // In scan order: the green swapped left and then right gives a row of three each time, and
    // swapped with the red below it a row of five, worth 6.
    EXPECT_EQ(scores, (std::vector<int>{3, 3, 6}));
}

TEST_F(MoveSearch, AddingLineTilesWalksLeftThenRightAndUpThenDown) {
    LoadPicture({"G R G", "R R R", "B R B"});
    // Neither tile of this swap lies in row 1 or column 1, so simulating it leaves both lines
    // walked below unchanged.
    const Swap farApart{At(0, 0), At(2, 2)};
    std::vector<GameObject*> list;
    board->AddHorizontalTilesMatching(list, 1, 1, farApart, Common::CandyColor::Red);
    // Appends to the same list, so the row's tiles stay in front. The starting cell (1,1) is red
    // as well but is added by neither call; a caller has to put that tile in itself.
    board->AddVerticalTilesMatching(list, 1, 1, farApart, Common::CandyColor::Red);
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"0,1", "2,1", "1,0", "1,2"}));
}

// ---- usable swaps and colour bombs ----

struct UsableCase {
    std::string name;
    std::vector<std::string> picture;
    // Checked beside the usable list, so that an empty usable list means a swap was found and then
    // filtered out, not that the search missed it.
    std::vector<std::string> possible;
    std::vector<std::string> usable;
};

void PrintTo(const UsableCase& value, std::ostream* out) {
    *out << value.name;
}

class UsableSwaps : public MoveSearch, public ::testing::WithParamInterface<UsableCase> {};

TEST_P(UsableSwaps, LeaveOutSwapsOnIceAndWithSpecialBlocks) {
    LoadPicture(GetParam().picture);
    board->RecalculatePossibleSwaps();
    EXPECT_EQ(Describe(board->possibleSwaps), GetParam().possible);
    EXPECT_EQ(Describe(board->GetPossibleSwapsWithoutBoosters()), GetParam().usable);
}

// In the last case row 0 loses its swap to the ice under (3,0), while row 2, turned from Y O Y Y
// into O Y Y Y, keeps its own: one blocked swap does not affect the others.
INSTANTIATE_TEST_SUITE_P(
    Pictures, UsableSwaps,
    ::testing::Values(UsableCase{"Plain", {"R R G R", "B G B Y"}, {"2,0-3,0"}, {"2,0-3,0"}},
                      UsableCase{"IceUnderTileB", {"R R G R:i", "B G B Y"}, {"2,0-3,0"}, {}},
                      UsableCase{"IceUnderTileA", {"R R G:i R", "B G B Y"}, {"2,0-3,0"}, {}},
                      UsableCase{"JellyIsNoObstacle", {"R R G:j R:j", "B G B Y"}, {"2,0-3,0"}, {"2,0-3,0"}},
                      UsableCase{"SpecialBlock", {"R R C R"}, {"2,0-3,0"}, {}},
                      UsableCase{"OnlyTheIcedOneIsDropped",
                                 {"R R G R:i", "B G B Y", "Y O Y Y"},
                                 {"2,0-3,0", "0,2-1,2"},
                                 {"0,2-1,2"}}),
    [](const ::testing::TestParamInfo<UsableCase>& info) { return info.param.name; });

struct BombCase {
    std::string name;
    std::vector<std::string> picture;
    // Empty when no colour bomb is playable.
    std::string bomb;
    std::string neighbour;
};

void PrintTo(const BombCase& value, std::ostream* out) {
    *out << value.name;
}

class PlayableColorBomb : public MoveSearch, public ::testing::WithParamInterface<BombCase> {};

TEST_P(PlayableColorBomb, IsABombOnAFreeCellBesideACandyThatCanBeDraggedOnto) {
    const BombCase& c = GetParam();
    LoadPicture(c.picture);
    // Both start as a real tile, since every picture has one at (0,0). The null checks below
    // therefore show that a failed search clears them and does not merely leave them untouched.
    GameObject* bomb = At(0, 0);
    GameObject* neighbour = At(0, 0);
    const bool found = board->IsColorBombSwapPossible(bomb, neighbour);
    EXPECT_EQ(found, !c.bomb.empty());
    // The form without arguments must give the same answer, so callers may use it when they do not
    // need the tiles.
    EXPECT_EQ(board->IsColorBombSwapPossible(), found);
    if (found) {
        EXPECT_EQ(CellOf(bomb), c.bomb);
        EXPECT_EQ(CellOf(neighbour), c.neighbour);
    } else {
        EXPECT_EQ(bomb, nullptr);
        EXPECT_EQ(neighbour, nullptr);
    }
}

// ThenBelow has candies both below and above the bomb and expects (1,2), which fixes below before
// above. Jelly matters only under the bomb itself: a jellied neighbour counts, a bomb on jelly
// does not. In BombWithoutCandiesIsSkipped the bomb of (0,0) has only a block and an empty cell
// beside it, so the search goes on to (2,1), where the red above is the one candy it can take.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PlayableColorBomb,
    ::testing::Values(BombCase{"LeftNeighbourFirst", {"G * R"}, "1,0", "0,0"},
                      BombCase{"ThenRight", {"C * R"}, "1,0", "2,0"},
                      BombCase{"ThenBelow", {"C R C", "C * C", ". G ."}, "1,1", "1,2"},
                      BombCase{"ThenAbove", {"C R C", "C * C", ". . ."}, "1,1", "1,0"},
                      BombCase{"SpecialCandyIsACandy", {"C * Rh"}, "1,0", "2,0"},
                      // Input refuses a drag onto ice, so the search looks on to the next neighbour.
                      BombCase{"IcedNeighbourIsPassedOver", {"G:i * R"}, "1,0", "2,0"},
                      BombCase{"OnlyAnIcedNeighbour", {"G:i * C"}, "", ""},
                      BombCase{"JelliedNeighbourCounts", {"G:j * R"}, "1,0", "0,0"},
                      BombCase{"BombOnIce", {"G *:i R"}, "", ""},
                      BombCase{"BombOnJelly", {"G *:j R"}, "", ""},
                      BombCase{"BombBesideBombs", {"* *", "C ."}, "", ""},
                      BombCase{"NoBomb", {"R G B"}, "", ""},
                      // Column by column: the bomb in column 0 is found before the one in row 0.
                      BombCase{"ColumnByColumn", {"R R *", ". . .", "* R ."}, "0,2", "1,2"},
                      BombCase{"BombWithoutCandiesIsSkipped", {"* C R", ". C *"}, "2,1", "2,0"}),
    [](const ::testing::TestParamInfo<BombCase>& info) { return info.param.name; });

// ---- effect preloading ----

class EffectPreloading : public MoveSearch {
protected:
    // Pictures of these effects load later, so copies can be readied ahead of a move.
    Core::ObjectPool& AsynchronousRedExplosions() {
        GameObject& holder = board->fxPool->gameObject().CreateChild("RedExplosionsAsync");
        // The pool decides whether it can preload when it first wakes, from its template.
        holder.SetActive(false);
        auto& pool = holder.AddComponent<Core::ObjectPool>();
        pool.objectTemplate = Engine::ObjectTemplate{"RedExplosion", [](GameObject&) {}, true};
        // Far above the five copies the tests expect at most, so the limit does not decide any of
        // the counts.
        pool.maxPreloadedCopies = 50;
        holder.SetActive(true);
        board->fxPool->redCandyExplosion = &pool;
        // Has to follow the assignment above, so that the tables are built with the new pool in
        // place of the former one.
        board->fxPool->BuildLookupTables();
        return pool;
    }
};

TEST_F(EffectPreloading, EachTileOfTheFirstSwapOfATileIsPreloadedOnce) {
    LoadPicture({"R R G R R", "B O R O B"});
    Core::ObjectPool& red = AsynchronousRedExplosions();
    ASSERT_TRUE(red.CanPreload());
    // The later swaps start from (2,0), which the first swap already covered.
    board->RecalculatePossibleSwaps();
    // The first swap, (1,0) with (2,0), turns row 0 into R G R R R and so matches the reds of
    // (1,0), (3,0) and (4,0). Had the two later swaps been counted as well, their lines of three
    // and five would have brought the total to 11.
    EXPECT_EQ(red.PreloadedCount(), 3U);
    // What was readied for the previous board goes back before the new preload.
    board->RecalculatePossibleSwaps();
    EXPECT_EQ(red.PreloadedCount(), 3U);
    // An empty list still gives back what was readied before, which leaves no copies set aside.
    board->PreloadParticleEffectsFor({});
    EXPECT_EQ(red.PreloadedCount(), 0U);
}

// The board is searched and preloaded again only once it has changed; what a repeat would put back and
// take again is left as it is, and a copy lent since is made up for.
TEST_F(EffectPreloading, AnUnchangedBoardIsNotSearchedOrPreloadedAgain) {
    LoadPicture({"R R G R R", "B O R O B"});
    Core::ObjectPool& red = AsynchronousRedExplosions();
    board->RecalculatePossibleSwaps();
    // The count alone cannot tell copies left in place from copies put back and taken again, as
    // both end at 3; this counter of changes can.
    const std::uint64_t changes = red.PreloadChanges();
    board->RecalculatePossibleSwaps();
    EXPECT_EQ(red.PreloadChanges(), changes);
    EXPECT_EQ(red.PreloadedCount(), 3U);

    // Lending a copy alters the pool but not the grid, so the next call cannot go by the grid
    // alone if it is to bring the count back to 3.
    red.ReturnObject(red.GetObject(), 0);
    board->RecalculatePossibleSwaps();
    EXPECT_EQ(red.PreloadedCount(), 3U);

    // The green candy and the red one below it change places: a line of five now stands.
    const std::vector<Swap> before = board->possibleSwaps;
    const std::uint64_t changesBefore = red.PreloadChanges();
    // Changes the grid under the same tiles: row 0 becomes R R R R R, so the stored list and the
    // readied copies no longer fit and both must be renewed.
    board->LogicallySwapTiles(At(2, 0), At(2, 1));
    board->RecalculatePossibleSwaps();
    EXPECT_NE(board->possibleSwaps, before);
    EXPECT_EQ(board->possibleSwaps, board->GetCurrentPossibleSwaps());
    EXPECT_GT(red.PreloadChanges(), changesBefore);
}

TEST_F(EffectPreloading, EverySwapOfNewTilesPreloads) {
    LoadPicture({"R R G R R", "B O R O B"});
    Core::ObjectPool& red = AsynchronousRedExplosions();
    // The two swaps share no tile, so neither is passed over because of the other. With the line
    // of five given first, the count is 5 and not the 3 that the board's own scan order leads to.
    board->PreloadParticleEffectsFor({SwapOf({2, 0}, {2, 1}), SwapOf({0, 0}, {0, 1})});
    // The line of five: the red candy moving up and the four beside it. The second swap makes nothing.
    EXPECT_EQ(red.PreloadedCount(), 5U);
}

} // namespace
} // namespace Lumora::Testing
