// Sand that grows after quiet moves, water that spreads from matches, and the pot flowers water makes
// of pot sprouts, on a real board.

#include "engine/game_object.h"
#include "engine/sprite.h"
#include "game/common/board_fixture.h"
#include "game/common/resolution/random_tile_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Lumora::Testing {
namespace {

using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;
using Common::ElementType;
using Common::HandleStrategy;
using Common::TileKind;

// Tests load a small picture, trigger growth or a pass, and compare whole lists of cells, so a
// missing cell and an unexpected extra one both fail. The helpers read three separate records of
// what happened: the sounds played, the tiles in the grid and the elements in the level data.
class SpreadingTest : public BoardFixture {
protected:
    // Counts exact name matches, so "Sand" does not include "SandExpand".
    int Played(const std::string& sound) const {
        const std::vector<std::string> sounds = SoundsPlayed();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    // The result is ordered by row, then column. Expected lists have to be written in that order,
    // as they are compared element by element.
    Cells CellsOf(TileKind kind) const {
        Cells cells;
        for (int y = 0; y < board->Height(); ++y) {
            for (int x = 0; x < board->Width(); ++x) {
                const Common::Tile* tile = TileAt(x, y);
                if (tile != nullptr && tile->Kind() == kind) {
                    cells.emplace_back(x, y);
                }
            }
        }
        return cells;
    }

    // Reads the level's element data, not the objects drawn for it; the water tests check those
    // separately through GetElementAt. A cell's index is x + y * width, so {2, 1} on a board four
    // wide is 6.
    Cells WaterCells() const {
        Cells cells;
        for (int y = 0; y < board->Height(); ++y) {
            for (int x = 0; x < board->Width(); ++x) {
                const auto& cell = board->level->tiles[static_cast<std::size_t>(x + y * board->Width())];
                if (cell != nullptr && cell->elementType == ElementType::Water) {
                    cells.emplace_back(x, y);
                }
            }
        }
        return cells;
    }

    // The order the next shuffle will visit the cells in, leaving the board's source as it was.
    std::vector<int> NextShuffleOrder() {
        // Making a sequence moves the shuffle source on. Copying it first and putting it back
        // afterwards means the next real shuffle gets the very order returned here.
        const Engine::Random saved = board->shuffleRandom;
        std::vector<int> order = board->RandomTilesThatFit(nullptr).Order();
        board->shuffleRandom = saved;
        return order;
    }
};

// ---- sand ----

struct SandCase {
    std::string name;
    std::vector<std::string> rows;
    // The one cell that turns to sand, or none.
    std::vector<Cell> grows;
    // Goes into the trace, so a failure says which rule the case stands for.
    std::string why;
};

void PrintTo(const SandCase& value, std::ostream* out) {
    *out << value.name;
}

class SandGrowth : public SpreadingTest, public ::testing::WithParamInterface<SandCase> {};

// Calls ExpandSand directly, with no swap or gravity, and compares the sand before and after.
// Growth adds one block at most, however many sand blocks stand on the board.
TEST_P(SandGrowth, TakesTheFirstFreeNeighbourOfTheFirstSandThatHasOne) {
    const SandCase& param = GetParam();
    // Several seeds, so that with two sand blocks each comes first in the random order at least once.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + param.why);
        // Must come before the load, because loading starts the shuffle source from the game's
        // seed; seeding afterwards would leave the order unaffected.
        Engine::Random::SeedGame(seed);
        LoadPicture(param.rows);
        const Cells sandBefore = CellsOf(TileKind::Sand);
        const int scoreBefore = board->gameState.score;
        // Drops the sounds of the load and of earlier seeds, so the count below belongs to this
        // growth alone.
        audio->Clear();

        board->ExpandSand();

        Cells expected = sandBefore;
        expected.insert(expected.end(), param.grows.begin(), param.grows.end());
        // Sorts by row first, as CellsOf lists them; the pairs' own order would put the column
        // first. In LeftFirst, {1, 1} plus the grown {0, 1} becomes {0, 1}, {1, 1}.
        std::sort(expected.begin(), expected.end(), [](Cell a, Cell b) {
            return std::make_pair(a.second, a.first) < std::make_pair(b.second, b.first);
        });
        EXPECT_EQ(CellsOf(TileKind::Sand), expected);
        EXPECT_EQ(Played("SandExpand"), param.grows.empty() ? 0 : 1);
        EXPECT_EQ(board->gameState.score, scoreBefore) << "a swallowed tile scores nothing";
        // The swallowed candy is red in LeftFirst and AboveLast and green in NextSandTried.
        for (const Common::CandyColor color : {Common::CandyColor::Red, Common::CandyColor::Green}) {
            EXPECT_EQ(board->gameState.collectedCandies[color], 0) << "a swallowed candy counts for no goal";
        }
        // Boxed expects no growth, and its empty list has no element 0 to read.
        if (!param.grows.empty()) {
            const Common::Tile* grown = TileAt(param.grows[0].first, param.grows[0].second);
            EXPECT_EQ(grown->Layer(), 1) << "new sand goes with one hit";
            EXPECT_TRUE(grown->gameObject().activeInHierarchy());
        }
    }
}

// In NextSandTried the sand at {1, 1} has unbreakable blocks on all four sides, while the one at
// {4, 1} has a green candy on its left, so {3, 1} is the answer in either order. In
// ElementNeighbourPassedOver the left cell carries an element, so the search moves on to the right
// and takes {2, 1}.
INSTANTIATE_TEST_SUITE_P(
    Cases, SandGrowth,
    ::testing::Values(
        SandCase{"LeftFirst",
                 {"G B G", "R S B", "G Y G"},
                 {{0, 1}},
                 "left is tried before right, below and above"},
        SandCase{"ElementNeighbourPassedOver",
                 {"G B G", "R:j S:w B", "G Y G"},
                 {{2, 1}},
                 "a neighbour on an element is passed over; the sand's own water does not matter"},
        SandCase{"AboveLast",
                 {"G R G", "C S BB", "G U G"},
                 {{1, 0}},
                 "crates, collectables and unbreakable blocks are never taken over"},
        SandCase{"Boxed",
                 {"C R:i C", "U S PF", "# . T"},
                 {},
                 "special blocks, collectables, empty cells, holes and elements: nowhere to grow"},
        SandCase{"NextSandTried",
                 {"G U B G B", "U S U G S", "B U G B G"},
                 {{3, 1}},
                 "the boxed-in sand is skipped whichever comes first; the other grows left"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SpreadingTest, BoxedSandFirstInTheOrderStillLetsTheOtherGrow) {
    // The case above only shows its point if the boxed sand does come first for some seed.
    bool boxedFirst = false;
    // Stops at the first seed that puts the boxed sand ahead; one is enough. The range matches the
    // seeds used by the growth test.
    for (std::uint64_t seed = 1; seed <= 6 && !boxedFirst; ++seed) {
        Engine::Random::SeedGame(seed);
        LoadPicture({"G U B G B", "U S U G S", "B U G B G"});
        // On a board five wide the boxed sand is index 6 and the free one index 9. Whichever turns
        // up first in the order settles this seed, and the other cells are skipped.
        for (const int index : NextShuffleOrder()) {
            if (index == 1 + 1 * 5 || index == 4 + 1 * 5) {
                boxedFirst = index == 1 + 1 * 5;
                break;
            }
        }
    }
    EXPECT_TRUE(boxedFirst);
}

// The second argument adds a goal to the level. Its amount is the sand still to destroy, so growth
// has to raise it from 1 to 2, or the goal could be met with sand left on the board.
TEST_F(SpreadingTest, GrownSandCountsForADestroyAllGoal) {
    LoadPicture({"G B G", "R S B", "G Y G"},
                {{"goals", Json::array({{{"$type", "Lumora.Game.Common.DestroyAllGoal"},
                                         {"destroyAllType", "SpecialBlock"},
                                         {"specialBlockType", "Sand"}}})}});
    const Common::Goal* goal = board->level->goals.front().get();
    ASSERT_EQ(board->gameState.GetGoalStateAmount(goal), 1);
    board->ExpandSand();
    EXPECT_EQ(board->gameState.GetGoalStateAmount(goal), 2);
    EXPECT_EQ(board->gameState.SpecialBlocksInBoard()[Common::SpecialBlockType::Sand], 2);
}

TEST_F(SpreadingTest, SandDoesNotGrowAfterAMoveThatHitSand) {
    // Set before the load so that the check after it shows the load clearing the flag, not just a
    // flag that was never raised.
    board->explodedSand = true;
    LoadPicture({"G B G", "R S B", "G Y G"});
    EXPECT_FALSE(board->explodedSand) << "a load starts a move of its own";
    // Raised again because the load has cleared it. The sand has free neighbours on every side, so
    // the flag is the one thing holding it back.
    board->explodedSand = true;
    board->ExpandSand();
    EXPECT_EQ(CellsOf(TileKind::Sand), (Cells{{1, 1}}));
    EXPECT_EQ(Played("SandExpand"), 0);
}

// Bottom left, sand and a candy that no match can reach (walled in by unbreakable blocks); one match
// elsewhere in the top rows.
const std::vector<std::string> QuietSandRows{"R G B O", "B B G O", "U U U U", "S Y U O"};

// Compares two ways of settling the same board: a gravity pass told not to spread sand, then a
// player's swap. The sand's cell cannot be hit by the match, so the flag for exploded sand stays
// out of it.
TEST_F(SpreadingTest, SandGrowsOnceAfterASettledSwapAndNotAfterOtherPasses) {
    LoadPicture(QuietSandRows);
    StartPlay();
    // A gravity pass that may not spread sand (power-ups, the award) settles without growth.
    board->ApplyGravity(false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CellsOf(TileKind::Sand), (Cells{{0, 3}}));

    Drag(2, 1, 2, 0); // G up, B down: B B B in the second row
    ASSERT_EQ(board->StartedSwapCount(), 1);
    ASSERT_TRUE(Settle());
    // The sand at {0, 3} has the board's edge on its left, so the next neighbour tried is the
    // right one, the yellow at {1, 3}.
    EXPECT_EQ(CellsOf(TileKind::Sand), (Cells{{0, 3}, {1, 3}}));
    // One growth for the whole move, although settling goes on until nothing is left to do.
    EXPECT_EQ(Played("SandExpand"), 1);
    EXPECT_EQ(board->gameState.SpecialBlocksInBoard()[Common::SpecialBlockType::Sand], 1)
        << "only kinds a destroy-all goal asks for, or that have spread, are counted";
}

TEST_F(SpreadingTest, AMoveThatHitsSandGrowsNoneAndTheFlagClearsWhenItSettles) {
    // The match's left candy touches the sand above it; the other sand is quiet in the corner.
    LoadPicture({"S G R B", "R G R O", "G R B O", "U U U U", "S Y U O"});
    StartPlay();
    Drag(1, 2, 1, 1); // R up, G down: R R R in the second row under the sand at (0, 0)
    ASSERT_EQ(board->StartedSwapCount(), 1);
    // Stops midway on purpose: the flag has to be read after the match hit the sand but before
    // settling clears it.
    RunSeconds(0.3); // the swap's 0.2 s, then the pass
    EXPECT_TRUE(board->explodedSand);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(board->explodedSand);
    EXPECT_EQ(Played("Sand"), 1);
    EXPECT_EQ(Played("SandExpand"), 0);
    EXPECT_EQ(board->gameState.collectedSpecialBlocks[Common::SpecialBlockType::Sand], 1);
    // The yellow at {1, 4} is where the quiet sand would have grown, being its one neighbour
    // inside the board that is not unbreakable.
    EXPECT_EQ(TileAt(1, 4)->Kind(), TileKind::Candy) << "the quiet sand did not grow";
}

// ---- water ----

struct WaterCase {
    std::string name;
    std::vector<std::string> rows;
    Cells water;   // every water cell after the pass
    Cells flowers; // pot flowers made
    int newWater;  // "WaterExpand" plays once per newly covered cell
    std::string why;
};

void PrintTo(const WaterCase& value, std::ostream* out) {
    *out << value.name;
}

class WaterFromAMatch : public SpreadingTest, public ::testing::WithParamInterface<WaterCase> {};

// Runs one pass without settling and checks the water in several places that have to agree: the
// level data, the drawn elements, the sounds and the counts in the game state.
TEST_P(WaterFromAMatch, CoversTheCellsInvolvedBeforeTheyExplode) {
    const WaterCase& param = GetParam();
    SCOPED_TRACE(param.why);
    LoadPicture(param.rows);

    ASSERT_TRUE(board->HandleMatches(HandleStrategy::IsCascadeMatch));

    EXPECT_EQ(WaterCells(), param.water);
    EXPECT_EQ(CellsOf(TileKind::PotFlower), param.flowers);
    EXPECT_EQ(Played("WaterExpand"), param.newWater);
    // Water that was in the picture from the start is not counted. ThreeCandiesAndASprout ends
    // with four water cells, one of them given, so both the count and the sounds come to 3.
    EXPECT_EQ(board->gameState.ElementsInBoard()[ElementType::Water], param.newWater);
    // Each flower made must also be on the board's waiting list, since that list is what collects
    // it at the end of the move.
    EXPECT_EQ(board->potFlowers.size(), param.flowers.size());
    for (const Cell& cell : param.water) {
        EXPECT_NE(board->GetElementAt(ElementType::Water, cell.first + cell.second * board->Width()), nullptr)
            << "no water shown at " << cell.first << "," << cell.second;
    }
}

// In StripedLine the red at {2, 1} clears column 2: {2, 0} is a crate and {2, 2} has ice, so of
// the rest of the column only {2, 3} gets water. With {1, 1} and {2, 1} from the match that makes
// three new cells. In TwoSprouts the match covers x 1 to 3, and the sprouts at x 0 and x 4 are
// reached because they touch its ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaterFromAMatch,
    ::testing::Values(
        WaterCase{"ThreeCandiesAndASprout",
                  {"G B T B", "R:w R R G", "B G B G"},
                  {{2, 0}, {0, 1}, {1, 1}, {2, 1}},
                  {{2, 0}},
                  3,
                  "one matched candy on water: the other two cells and the touching sprout get water"},
        WaterCase{"NoWaterTouched",
                  {"G B T B", "R R R G", "B G B G"},
                  {},
                  {},
                  0,
                  "a match on dry cells spreads nothing, sprout or not"},
        WaterCase{"StripedLine",
                  {"G B C B", "R:w R Rv G", "B G B:i G", "G B R B"},
                  {{0, 1}, {1, 1}, {2, 1}, {2, 3}},
                  {},
                  3,
                  "the striped candy's whole column, except the crate and the cell with ice"},
        WaterCase{"IceUnderAMatchedCandy",
                  {"G B G B", "R:w R:i R G", "B G B G"},
                  {{0, 1}, {2, 1}},
                  {},
                  1,
                  "a cell with an element gets no water"},
        WaterCase{"SproutOnWaterStaysASprout",
                  {"G T:w G B", "R:w R R G", "B G B G"},
                  {{1, 0}, {0, 1}, {1, 1}, {2, 1}},
                  {},
                  2,
                  "only water that arrives turns a sprout into a flower"},
        WaterCase{"TwoSprouts",
                  {"G B G B G", "T R:w R R T", "B G B G B"},
                  {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}},
                  {{0, 1}, {4, 1}},
                  4,
                  "a sprout on either end of the match; each blooms"}),
    [](const auto& info) { return info.param.name; });

// Records, whenever the pot flower count goes up, which of the watched cells still hold a flower.
class FlowerOrderHud final : public Common::GameUiServices {
public:
    FlowerOrderHud(const Common::GameBoard& board, Cells watched)
        : board_(board), watched_(std::move(watched)) {}

    // One entry for each rise of the count, holding one flag per watched cell in the order the
    // cells were given.
    std::vector<std::vector<bool>> standingAtEachCollection;

    void SetLimitType(Common::LimitType) override {}
    void SetLimit(int) override {}
    void SetLimitText(const std::string&) override {}
    void SetGoals(const std::vector<const Common::Goal*>&, const Common::GameState&) override {}
    void SetStarScores(int, int, int) override {}
    void SetScore(int) override {}
    void SetProgressBar(int) override {}
    void UpdateGoals(const Common::GameState& state) override {
        const int collected = state.collectedCollectables[Common::CollectableType::PotFlower];
        // Goals may be updated for other reasons; without this check such a call would add an
        // entry in which no flower was collected.
        if (collected == seen_) {
            return;
        }
        seen_ = collected;
        std::vector<bool> standing;
        for (const Cell& cell : watched_) {
            // Looks at the live board during the call, so the entry shows what stood there at that
            // moment and reveals the order in which the flowers left.
            const Common::Tile* tile = board_.TileComponentAt(cell.first, cell.second);
            standing.push_back(tile != nullptr && tile->Kind() == TileKind::PotFlower);
        }
        standingAtEachCollection.push_back(standing);
    }

private:
    const Common::GameBoard& board_;
    Cells watched_;
    int seen_ = 0;
};

// The final count cannot tell which flower went first, so a HUD of the test's own notes which
// cells still hold one at each collection.
TEST_F(SpreadingTest, TwoFlowersOfOneMoveAreCollectedAtItsEndTheLaterFirst) {
    LoadPicture({"G B G B G", "T R:w R R T", "B G B G B"},
                {{"goals", Json::array({{{"$type", "Lumora.Game.Common.CollectCollectableGoal"},
                                         {"collectableType", "PotFlower"},
                                         {"amount", 2}}})}});
    StartPlay();
    FlowerOrderHud order(*board, {{0, 1}, {4, 1}});
    // Put in after StartPlay and before the pass, so the HUD is listening when the first flower is
    // collected.
    board->services.gameUi = &order;

    ASSERT_TRUE(board->HandleMatchesAndCollectables(HandleStrategy::IsPlayerMatchThatCanExpandSand));
    // After the pass both flowers are made but still standing; collecting them is left to the
    // settling that follows.
    ASSERT_EQ(CellsOf(TileKind::PotFlower), (Cells{{0, 1}, {4, 1}}));
    ASSERT_TRUE(Settle());

    EXPECT_EQ(board->gameState.collectedCollectables[Common::CollectableType::PotFlower], 2);
    EXPECT_TRUE(board->level->goals.front()->IsComplete(board->gameState));
    // The right-hand sprout was reached last, so its flower goes first.
    EXPECT_EQ(order.standingAtEachCollection,
              (std::vector<std::vector<bool>>{{true, false}, {false, false}}));
    EXPECT_TRUE(CellsOf(TileKind::PotFlower).empty());
    EXPECT_TRUE(board->potFlowers.empty());
    EXPECT_EQ(Played("Collectable"), 2);
    for (const Cell& cell : Cells{{0, 1}, {4, 1}}) {
        EXPECT_NE(At(cell.first, cell.second), nullptr) << "gravity fills a collected flower's cell";
    }
    // Gives the board the fixture's HUD back, because `order` is a local that ends with this test.
    board->services.gameUi = &hud;
}

// The picture has no match, so the pass has just the beach ball in the bottom row and the waiting
// flower to deal with. It takes the ball and leaves the flower for a later step.
TEST_F(SpreadingTest, CollectablesAtTheBottomGoBeforeWaitingFlowers) {
    LoadPicture({"G B PF", "R G B", "BB R G"});
    // The flower came with the picture and was not made by water, so the test puts it on the
    // waiting list itself.
    board->AddPotFlower(At(2, 0));
    board->AddPotFlower(At(2, 0));
    ASSERT_EQ(board->potFlowers.size(), 1u) << "a flower is kept once";

    ASSERT_TRUE(board->HandleMatchesAndCollectables(HandleStrategy::IsCascadeMatch));
    EXPECT_EQ(board->gameState.collectedCollectables[Common::CollectableType::BeachBall], 1);
    EXPECT_EQ(board->gameState.collectedCollectables[Common::CollectableType::PotFlower], 0);
    EXPECT_EQ(TileAt(2, 0)->Kind(), TileKind::PotFlower);

    ASSERT_TRUE(Settle());
    EXPECT_EQ(board->gameState.collectedCollectables[Common::CollectableType::PotFlower], 1);
    // Collecting from an empty list reports false, which tells the caller that nothing changed.
    EXPECT_FALSE(board->CollectPotFlowers()) << "nothing left to collect";
}

// Covers the two entry points used for combos: one wets a single tile's cell, the other all that
// the tile's explosion would involve.
TEST_F(SpreadingTest, ComboFormsSpreadOverEverythingInvolvedOrOverOneTile) {
    LoadPicture({"G T B C", "Rh G B O", "B G R Y"});
    board->ExpandWaterInCombo(nullptr);
    board->ExpandWaterInCombo(At(3, 0));
    EXPECT_TRUE(WaterCells().empty()) << "nothing for no tile, nor for a crate";

    // A plain candy gets water in its own cell and nowhere else, although no water was on the
    // board before.
    board->ExpandWaterInCombo(At(2, 2));
    EXPECT_EQ(WaterCells(), (Cells{{2, 2}}));

    // The striped candy at {0, 1} clears row 1, which gives four cells, and the sprout at {1, 0}
    // touches that row and makes five. The crate at {3, 0} touches it too but stays dry.
    board->SetTilesToExpandWaterInCombo(At(0, 1));
    EXPECT_EQ(WaterCells(), (Cells{{1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {2, 2}}));
    EXPECT_EQ(CellsOf(TileKind::PotFlower), (Cells{{1, 0}}));
    // One from the single tile above and five from the striped candy.
    EXPECT_EQ(Played("WaterExpand"), 6);
}

TEST_F(SpreadingTest, NewWaterIsDrawnBehindTheTile) {
    LoadPicture({"G B G B", "R:w R R G", "B G B G"});
    ASSERT_TRUE(board->HandleMatches(HandleStrategy::IsCascadeMatch));
    // The sorting order is read after a frame has run on the new water.
    RunFrames(1);
    // The two cells that gain water in this match, indices 5 and 6. The third matched cell, {0,
    // 1}, had its water from the load and would not test new water.
    for (const int index : {1 + 1 * 4, 2 + 1 * 4}) {
        const Engine::GameObject* water = board->GetElementAt(ElementType::Water, index);
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->GetComponentInChildren<Engine::Sprite>(true)->sortingOrder, -1);
    }
}

// ---- the shuffle ----

TEST_F(SpreadingTest, TheShuffleIsAPermutationFilteredWhileRead) {
    LoadPicture({"G B G", "R S B", "G Y G"});
    // The filter accepts sand alone, yet the order below still lists all nine cells: it is applied
    // while the sequence is walked, not when the order is drawn.
    const Common::RandomTileSequence sand = board->RandomTilesThatFit([](Engine::GameObject* tile) {
        return tile->GetComponent<Common::Tile>()->Kind() == TileKind::Sand;
    });
    std::vector<int> sorted = sand.Order();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    // Sand made after the sequence was made is met; the board is read as it is when reached.
    board->CreateSand(2, 2);
    int met = 0;
    for (Engine::GameObject* tile : sand) {
        EXPECT_EQ(tile->GetComponent<Common::Tile>()->Kind(), TileKind::Sand);
        ++met;
    }
    // The sand from the picture at {1, 1} and the one just made.
    EXPECT_EQ(met, 2);
}

// Checks two things about the shuffle source: a load or restart sets it from the game's seed, and
// drawing from it leaves the game's own source where it was.
TEST_F(SpreadingTest, EveryLoadAndRestartShufflesFromTheGameSeedWithoutTouchingTheGameSource) {
    Engine::Random::SeedGame(9);
    LoadPicture({"G B G", "R S B", "G Y G"});
    // The helper restores the source, so this peek does not move it; the sequence made on the next
    // line does.
    const std::vector<int> first = NextShuffleOrder();
    (void)board->RandomTilesThatFit(nullptr);
    EXPECT_NE(NextShuffleOrder(), first) << "one source for all shuffles, moving on with each";

    Engine::Random::SeedGame(9);
    // A restart without loading the picture again has to give the same order for the same seed.
    board->ResetLevelData();
    EXPECT_EQ(NextShuffleOrder(), first);

    Engine::Random::SeedGame(10);
    board->ResetLevelData();
    EXPECT_NE(NextShuffleOrder(), first);

    // A copy of the game's source at this point. If growing sand drew from the original, the two
    // would give different numbers at the end.
    Engine::Random game = Engine::Random::Game();
    board->ExpandSand();
    // Without an actual growth the comparison below would pass without testing anything.
    ASSERT_EQ(Played("SandExpand"), 1);
    EXPECT_EQ(Engine::Random::Game().NextU32(), game.NextU32()) << "growing sand drew from the game's source";
}

} // namespace
} // namespace Lumora::Testing
