/*
 * Checks how runs of one colour on a board become matches. Boards are written as text pictures,
 * loaded by the fixture, and the results are turned into strings, so that the kind of match, its
 * cells and their order are compared together. One suite runs the four detectors separately, where
 * overlapping matches may stand side by side. The other runs GetMatchesToSolve, which chooses
 * among overlapping matches for one pass. Later tests check a helper that filters matches made by
 * hand, the listing of special candies, the test of a tile's colour, and that detection changes
 * nothing.
 */
#include "game/common/board/game_board.h"
#include "game/common/board_fixture.h"
#include "game/common/matching/match.h"
#include "game/common/matching/match_detectors.h"
#include "game/common/tiles/tile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumora::Testing {
namespace {

using Common::Match;
using Common::MatchType;

// "Horizontal 0,0 1,0 2,0": the kind and the cells of the tiles in the order the match holds them.
std::string Describe(const Match& match) {
    // Indexed by the number of the match type, so the names must keep the order of the enum, and a
    // new type needs its name at the matching place.
    static constexpr const char* typeNames[] = {"Horizontal", "Vertical", "TShaped", "LShaped"};
    std::string text = typeNames[static_cast<int>(match.type)];
    for (const Engine::GameObject* tile : match.tiles) {
        const Common::Tile* component = tile != nullptr ? tile->GetComponent<Common::Tile>() : nullptr;
        // A null tile and an object without a Tile component both print as null, so a bad entry
        // shows in the text instead of crashing the test.
        text += component != nullptr ? " " + std::to_string(component->x) + "," + std::to_string(component->y)
                                     : " null";
    }
    return text;
}

std::vector<std::string> Describe(const std::vector<Match>& matches) {
    std::vector<std::string> texts;
    for (const Match& match : matches) {
        texts.push_back(Describe(match));
    }
    return texts;
}

struct PassCase {
    // Becomes part of the gtest name through the lambda given to INSTANTIATE_TEST_SUITE_P, so it
    // must be unique and made of letters and digits only.
    std::string name;
    std::vector<std::string> picture;
    std::vector<std::string> expected;
};

// gtest finds this by argument lookup and prints the name; without it a failing case would be
// shown as raw bytes.
void PrintTo(const PassCase& value, std::ostream* out) {
    *out << value.name;
}

class MatchesToSolve : public BoardFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(MatchesToSolve, ChoosesTheMatchesOfOnePass) {
    LoadPicture(GetParam().picture);
    EXPECT_EQ(Describe(board->GetMatchesToSolve()), GetParam().expected);
}

// In the pictures h and v after a colour mark striped candies and w a wrapped one, which continue
// a run of their colour, while a colour bomb *, a block C, an empty cell . and a hole # break it.
// When matches overlap, a line of five is preferred to T shapes crossing it, a T or L to the runs
// inside it, and a row of three to a column of three crossing it. Two lines of five are both kept:
// in TwoCrossingFivesShareTheirCrossing tile 2,2 is in both.
INSTANTIATE_TEST_SUITE_P(
    Pictures, MatchesToSolve,
    ::testing::Values(
        PassCase{"RowOfThree", {"R R R", "G B G", "B G B"}, {"Horizontal 0,0 1,0 2,0"}},
        PassCase{"RowOfFour", {"R R R R"}, {"Horizontal 0,0 1,0 2,0 3,0"}},
        PassCase{"RowOfSixIsOneMatch", {"R R R R R R"}, {"Horizontal 0,0 1,0 2,0 3,0 4,0 5,0"}},
        PassCase{"ColumnOfThree", {"G", "R", "R", "R"}, {"Vertical 0,1 0,2 0,3"}},
        PassCase{"TwoRunsSplitByAnotherColour",
                 {"R R R G R R R"},
                 {"Horizontal 0,0 1,0 2,0", "Horizontal 4,0 5,0 6,0"}},
        PassCase{"NeighbouringRunsOfTwoColours",
                 {"R R R R G G G"},
                 {"Horizontal 0,0 1,0 2,0 3,0", "Horizontal 4,0 5,0 6,0"}},
        PassCase{"ColourBombBreaksARun", {"R R * R R"}, {}},
        PassCase{"SpecialBlockBreaksARun", {"R R C R R"}, {}},
        PassCase{"EmptyCellBreaksARun", {"R R . R R"}, {}}, PassCase{"HoleBreaksARun", {"R R # R R"}, {}},
        PassCase{"RunEndsAtABlock", {"R R R C R R"}, {"Horizontal 0,0 1,0 2,0"}},
        PassCase{"StripedCandyContinuesARun", {"R Rh R Rv"}, {"Horizontal 0,0 1,0 2,0 3,0"}},
        PassCase{"WrappedCandyContinuesARun", {"Rw R R"}, {"Horizontal 0,0 1,0 2,0"}},
        PassCase{"SpecialCandyOfAnotherColourBreaksARun", {"R R Gh R"}, {}},
        PassCase{"ElementsUnderCellsDoNotMatter", {"R:i R:j R:h"}, {"Horizontal 0,0 1,0 2,0"}},
        // The runs inside the T share tiles with it and are dropped.
        PassCase{"TShape", {"R R R", "G R B", "B R G"}, {"TShaped 1,0 2,0 0,0 1,1 1,2"}},
        PassCase{"LShape", {"R R R", "R G B", "R B G"}, {"LShaped 0,0 1,0 2,0 0,1 0,2"}},
        // Arms of one cell make neither a T nor an L; the column shares the middle with the row.
        PassCase{"PlusOfThreesKeepsTheRow", {"G R G", "R R R", "G R G"}, {"Horizontal 0,1 1,1 2,1"}},
        PassCase{"RowAndColumnApart",
                 {"R R R G", "B G B G", "G B G G"},
                 {"Horizontal 0,0 1,0 2,0", "Vertical 3,0 3,1 3,2"}},
        // The two T shapes at the crossing and the column share the crossing tile with the line of five.
        PassCase{"LineOfFiveCrossedByThree",
                 {"G B R B G", "R R R R R", "B G R G B"},
                 {"Horizontal 0,1 1,1 2,1 3,1 4,1"}},
        PassCase{"TwoCrossingFivesShareTheirCrossing",
                 {"G B R B G", "B G R G B", "R R R R R", "B G R G B", "G B R B G"},
                 {"Horizontal 0,2 1,2 2,2 3,2 4,2", "Vertical 2,0 2,1 2,2 2,3 2,4"}},
        PassCase{"ColumnOfFiveWinsOverTheTShapesOnIt",
                 {". R .", ". R .", "R R R", ". R .", ". R ."},
                 {"Vertical 1,0 1,1 1,2 1,3 1,4"}},
        // The L is left for a later pass; its straight parts go now because they do not touch the T.
        PassCase{"TShapeAndAnLShapeElsewhere",
                 {"R R R G Y Y Y", "G R B G Y B O", "B R G B Y O B"},
                 {"TShaped 1,0 2,0 0,0 1,1 1,2", "Horizontal 4,0 5,0 6,0", "Vertical 4,0 4,1 4,2"}},
        PassCase{"NoRuns", {"R G B", "G B R", "B R G"}, {}}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return info.param.name; });

enum class Detector { Horizontal, Vertical, TShaped, LShaped };

struct DetectorCase {
    std::string name;
    Detector detector;
    std::vector<std::string> picture;
    std::vector<std::string> expected;
};

void PrintTo(const DetectorCase& value, std::ostream* out) {
    *out << value.name;
}

class MatchDetectors : public BoardFixture, public ::testing::WithParamInterface<DetectorCase> {
protected:
    std::vector<Match> Detect(Detector detector) const {
        switch (detector) {
        case Detector::Horizontal:
            return board->horizontalMatchDetector.DetectMatches(*board);
        case Detector::Vertical:
            return board->verticalMatchDetector.DetectMatches(*board);
        case Detector::TShaped:
            return board->tShapedMatchDetector.DetectMatches(*board);
        case Detector::LShaped:
            return board->lShapedMatchDetector.DetectMatches(*board);
        }
        // Not reached for the four named values; it gives the function a result for a number
        // outside the enum.
        return {};
    }
};

TEST_P(MatchDetectors, FindMatchesInScanOrderWithTheirTilesInExtensionOrder) {
    LoadPicture(GetParam().picture);
    EXPECT_EQ(Describe(Detect(GetParam().detector)), GetParam().expected);
}

// Rows are scanned from the top and columns from the left. An L lists its corner, two cells along
// the row, two along the column, then whatever lengthens the row and the column: in
// LShapeWithLongerArms 0,0 is followed by 1,0 2,0, then 0,1 0,2, then 3,0 and 0,3. A T needs a
// cell on both sides of the crossing and a stem of two. The plus therefore gives two T shapes, one
// with the stem up and one with it down, since its side arms of one cell are too short for a stem.
INSTANTIATE_TEST_SUITE_P(
    Pictures, MatchDetectors,
    ::testing::Values(DetectorCase{"RowsFromTheTop",
                                   Detector::Horizontal,
                                   {"G R R R", "B B B G"},
                                   {"Horizontal 1,0 2,0 3,0", "Horizontal 0,1 1,1 2,1"}},
                      DetectorCase{"ColumnsFromTheLeft",
                                   Detector::Vertical,
                                   {"G R", "G R", "G R", "B G"},
                                   {"Vertical 0,0 0,1 0,2", "Vertical 1,0 1,1 1,2"}},
                      DetectorCase{"ColumnRunReachingTheBottom",
                                   Detector::Vertical,
                                   {"B", "R", "R", "R", "R"},
                                   {"Vertical 0,1 0,2 0,3 0,4"}},
                      // Bar: middle, right, left; stem away from the bar; then the stem's far end, the bar's
                      // right, its left.
                      DetectorCase{"TShapeWithLongerBarAndStem",
                                   Detector::TShaped,
                                   {"R R R R R", ". . R . .", ". . R . .", ". . R . ."},
                                   {"TShaped 2,0 3,0 1,0 2,1 2,2 2,3 4,0 0,0"}},
                      DetectorCase{"TShapeWithAStemToTheRight",
                                   Detector::TShaped,
                                   {"R . . .", "R R R R", "R . . ."},
                                   {"TShaped 0,1 0,2 0,0 1,1 2,1 3,1"}},
                      DetectorCase{"TShapeWithAStemUpwards",
                                   Detector::TShaped,
                                   {". R .", ". R .", "R R R"},
                                   {"TShaped 1,2 2,2 0,2 1,1 1,0"}},
                      DetectorCase{"PlusWithTwoCellArmsGivesTwoOverlappingTShapes",
                                   Detector::TShaped,
                                   {". R .", ". R .", "R R R", ". R .", ". R ."},
                                   {"TShaped 1,2 2,2 0,2 1,1 1,0", "TShaped 1,2 2,2 0,2 1,3 1,4"}},
                      DetectorCase{"LShapeWithLongerArms",
                                   Detector::LShaped,
                                   {"R R R R", "R . . .", "R . . .", "R . . ."},
                                   {"LShaped 0,0 1,0 2,0 0,1 0,2 3,0 0,3"}},
                      DetectorCase{"LShapeOpeningUpAndLeft",
                                   Detector::LShaped,
                                   {". . R", ". . R", "R R R"},
                                   {"LShaped 2,2 1,2 0,2 2,1 2,0"}},
                      DetectorCase{"CornerWithThreeArmsGivesOneLShapePerPair",
                                   Detector::LShaped,
                                   {"R R R R R", ". . R . .", ". . R . ."},
                                   {"LShaped 2,0 1,0 0,0 2,1 2,2", "LShaped 2,0 3,0 4,0 2,1 2,2"}},
                      DetectorCase{"TShapeIsNoLShape", Detector::LShaped, {"R R R", "G R B", "B R G"}, {}},
                      DetectorCase{"LShapeIsNoTShape", Detector::TShaped, {"R R R", "R G B", "R B G"}, {}},
                      DetectorCase{"NoRunsNoRows", Detector::Horizontal, {"R G B", "G B R", "B R G"}, {}},
                      DetectorCase{"NoRunsNoColumns", Detector::Vertical, {"R G B", "G B R", "B R G"}, {}},
                      DetectorCase{"NoRunsNoTShapes", Detector::TShaped, {"R G B", "G B R", "B R G"}, {}},
                      DetectorCase{"NoRunsNoLShapes", Detector::LShaped, {"R G B", "G B R", "B R G"}, {}}),
    [](const ::testing::TestParamInfo<DetectorCase>& info) { return info.param.name; });

// Rows longer than eight cells: runs at the far end of a row, and down the last column.
INSTANTIATE_TEST_SUITE_P(
    WideBoards, MatchDetectors,
    ::testing::Values(DetectorCase{"RowRuns",
                                   Detector::Horizontal,
                                   {"G B G R R R B B B Y", "B G B G B G B G B Y", "G B G B G B G B G Y"},
                                   {"Horizontal 3,0 4,0 5,0", "Horizontal 6,0 7,0 8,0"}},
                      DetectorCase{"ColumnRuns",
                                   Detector::Vertical,
                                   {"G B G R R R B B B Y", "B G B G B G B G B Y", "G B G B G B G B G Y"},
                                   {"Vertical 9,0 9,1 9,2"}}),
    [](const ::testing::TestParamInfo<DetectorCase>& info) { return info.param.name; });

using MatchSelection = BoardFixture;

TEST_F(MatchSelection, MatchesSharingATileWithAnExceptedOneAreLeftOut) {
    LoadPicture({"R G B Y O P"});
    // Starts with one match already in the list, to show that the call adds to it and keeps what
    // was there.
    std::vector<Match> matches(1, Match(MatchType::Vertical));
    Match touching(MatchType::Horizontal);
    touching.AddTile(At(0, 0));
    // Only this one of its two tiles is shared with except, and one is enough to leave the match
    // out.
    touching.AddTile(At(1, 0));
    Match apart(MatchType::Horizontal);
    apart.AddTile(At(2, 0));
    Match alsoApart(MatchType::TShaped);
    alsoApart.AddTile(At(3, 0));
    Match except(MatchType::LShaped);
    // Shared with none of the candidates; the shared tile comes second, so a check of the first
    // tile alone would miss it.
    except.AddTile(At(5, 0));
    except.AddTile(At(1, 0));

    // Works on the tiles the matches hold and not on colours: the row has six different candies
    // and no run at all.
    Common::GameBoard::AddMatchesWithNoTilesInCommon(matches, {touching, apart, alsoApart}, {except});

    EXPECT_EQ(Describe(matches), (std::vector<std::string>{"Vertical", "Horizontal 2,0", "TShaped 3,0"}));
}

TEST_F(MatchSelection, SpecialCandiesOfTheMatchesAreListedInMatchOrder) {
    // The three reds form one row whose ends are special, a striped and a wrapped candy; the plain
    // one between them is left out.
    LoadPicture({"Rh R Rw", "G B G"});
    const std::vector<Engine::GameObject*> specials =
        board->GetSpecialCandiesFromMatches(board->GetMatchesToSolve());
    EXPECT_EQ(specials, (std::vector<Engine::GameObject*>{At(0, 0), At(2, 0)}));
}

TEST_F(MatchSelection, SpecialCandyInTwoMatchesIsListedTwice) {
    // A row and a column of five cross at the striped candy in (2, 2). Both are chosen, so the
    // list names that candy twice, and code that uses the list cannot count on distinct entries.
    LoadPicture({"G B R B G", "B G R G B", "R R Rv R R", "B G R G B", "G B R B G"});
    const std::vector<Match> matches = board->GetMatchesToSolve();
    ASSERT_EQ(matches.size(), 2U);
    EXPECT_EQ(board->GetSpecialCandiesFromMatches(matches),
              (std::vector<Engine::GameObject*>{At(2, 2), At(2, 2)}));
}

TEST_F(MatchSelection, PlainCandiesAndNullsAreNoSpecialCandies) {
    LoadPicture({"R R R"});
    Match withNull(MatchType::Horizontal);
    // A match may hold null; it must be passed over like the plain candy after it, which leaves
    // the list empty.
    withNull.AddTile(nullptr);
    withNull.AddTile(At(0, 0));
    EXPECT_TRUE(board->GetSpecialCandiesFromMatches({withNull}).empty());
}

TEST_F(MatchSelection, CandyOfColourCoversEveryCandyKindAndNothingElse) {
    // From the left: plain, striped, wrapped, colour bomb, block and empty cell. Only the first
    // three have a colour.
    LoadPicture({"R Rh Rw * C ."});
    using Common::CandyColor;
    EXPECT_TRUE(board->IsTileACandyOfColor(At(0, 0), CandyColor::Red));
    EXPECT_FALSE(board->IsTileACandyOfColor(At(0, 0), CandyColor::Blue));
    EXPECT_TRUE(board->IsTileACandyOfColor(At(1, 0), CandyColor::Red));
    EXPECT_TRUE(board->IsTileACandyOfColor(At(2, 0), CandyColor::Red));
    // Tried with six colours, as a single one could be refused just for being the wrong one.
    for (const CandyColor color : {CandyColor::Blue, CandyColor::Green, CandyColor::Orange,
                                   CandyColor::Purple, CandyColor::Red, CandyColor::Yellow}) {
        EXPECT_FALSE(board->IsTileACandyOfColor(At(3, 0), color));
        EXPECT_FALSE(board->IsTileACandyOfColor(At(4, 0), color));
        EXPECT_FALSE(board->IsTileACandyOfColor(At(5, 0), color));
    }
}

TEST_F(MatchSelection, DetectionLeavesTheBoardAsItWas) {
    LoadPicture({"R R R R R", "G R B G B", "B R G B G"});
    // A copy of the pointers, so the comparison below shows that every cell still holds the same
    // object in the same place.
    const std::vector<Engine::GameObject*> before = board->tiles;
    const std::vector<std::string> first = Describe(board->GetMatchesToSolve());
    EXPECT_EQ(board->tiles, before);
    // A second pass over the untouched board gives the same answer, so detection keeps nothing
    // between calls that would alter it.
    EXPECT_EQ(Describe(board->GetMatchesToSolve()), first);
}

} // namespace
} // namespace Lumora::Testing
