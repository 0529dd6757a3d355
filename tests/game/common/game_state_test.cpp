/*
 * Drives GameState by hand, without a running board: a test builds a level from a text picture,
 * adds goals, calls Reset, reports events and reads the result back through the goals. Two sets of
 * counters are involved. The collected maps count upwards what the player has gathered, while the
 * board maps hold what is still left for the destroy-all goals. Goals of that sort must be in the
 * level before Reset, because Reset counts just the kinds that they name.
 */
#include "game/common/grid_level.h"
#include "game/common/level/level.h"
#include "game/common/state/game_state.h"
#include "game/common/state/goals.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>

namespace Lumora::Game::Common {
namespace {

using Testing::MakeGridLevel;

// Fills in the element side and leaves specialBlockType at its default, since destroyAllType
// decides which of the two fields is read.
std::unique_ptr<DestroyAllGoal> DestroyAllElement(ElementType type) {
    auto goal = std::make_unique<DestroyAllGoal>();
    goal->destroyAllType = DestroyAllType::Element;
    goal->elementType = type;
    return goal;
}

std::unique_ptr<DestroyAllGoal> DestroyAllBlock(SpecialBlockType type) {
    auto goal = std::make_unique<DestroyAllGoal>();
    goal->destroyAllType = DestroyAllType::SpecialBlock;
    goal->specialBlockType = type;
    return goal;
}

// Three water cells, two sand blocks, one crate and one honey cell.
Level LevelWithKinds() {
    // The counts in the tests below depend on this picture: w appears at columns 0 and 2 of the
    // first row and column 1 of the second, which gives the 3 water cells. Changing a letter
    // changes those expected numbers.
    return MakeGridLevel({
        "wcwS",
        "cwSC",
        "h#cc",
    });
}

TEST(GameState, DestroyAllWaterIsMetOnceEveryWaterCellIsGone) {
    Level level = LevelWithKinds();
    level.goals.push_back(DestroyAllElement(ElementType::Water));
    // The goal lives on the heap behind a unique_ptr in level.goals, so this reference is good for
    // as long as the level keeps it.
    const Goal& goal = *level.goals.front();
    GameState state;
    state.Reset(level);

    EXPECT_EQ(state.GetGoalStateAmount(&goal), 3);
    // Completeness is checked before each report, so the goal is seen unmet with 3, 2 and 1 cells
    // left; the reports then bring the amount to 2, 1 and 0.
    for (int destroyed = 1; destroyed <= 3; ++destroyed) {
        EXPECT_FALSE(goal.IsComplete(state)) << "after " << destroyed - 1 << " destroyed";
        state.OnElementDestroyed(ElementType::Water);
        EXPECT_EQ(state.GetGoalStateAmount(&goal), 3 - destroyed);
    }
    EXPECT_TRUE(goal.IsComplete(state));
    // The same reports that count the board down to 0 count the collected map up to 3.
    EXPECT_EQ(state.collectedElements[ElementType::Water], 3);
}

TEST(GameState, WaterThatSpreadsMustAlsoBeDestroyed) {
    Level level = LevelWithKinds();
    level.goals.push_back(DestroyAllElement(ElementType::Water));
    const Goal& goal = *level.goals.front();
    GameState state;
    state.Reset(level);

    // The second argument is how many cells were gained: 3 from the level plus 1 plus 1 gives 5.
    state.OnElementExpand(ElementType::Water, 1);
    state.OnElementExpand(ElementType::Water, 1);
    EXPECT_EQ(state.GetGoalStateAmount(&goal), 5);
    // Four reports leave 5 - 4 = 1 cell, which would already be enough if the goal had kept the
    // starting count of 3.
    for (int destroyed = 0; destroyed < 4; ++destroyed) {
        state.OnElementDestroyed(ElementType::Water);
    }
    EXPECT_FALSE(goal.IsComplete(state));
    state.OnElementDestroyed(ElementType::Water);
    EXPECT_TRUE(goal.IsComplete(state));
}

TEST(GameState, SpreadingSandCountsForADestroyAllSandGoal) {
    Level level = LevelWithKinds();
    level.goals.push_back(DestroyAllBlock(SpecialBlockType::Sand));
    GameState state;
    state.Reset(level);

    state.OnSpecialBlockExpand(SpecialBlockType::Sand, 1);
    // The 2 sand blocks of the level plus the 1 that spread make 3. The cast is valid because
    // DestroyAllBlock created this goal as a DestroyAllGoal.
    EXPECT_EQ(state.AmountOfGoalInBoard(static_cast<const DestroyAllGoal&>(*level.goals.front())), 3);
}

TEST(GameState, DestroyAllOfAKindOnNoCellIsMetAtOnce) {
    Level level = LevelWithKinds();
    // The picture holds neither ice nor a pot sprout, so both goals start at 0 and have nothing to
    // wait for.
    level.goals.push_back(DestroyAllElement(ElementType::Ice));
    level.goals.push_back(DestroyAllBlock(SpecialBlockType::PotSprout));
    GameState state;
    state.Reset(level);

    for (const auto& goal : level.goals) {
        SCOPED_TRACE(goal->ToString());
        EXPECT_EQ(state.GetGoalStateAmount(goal.get()), 0);
        EXPECT_TRUE(goal->IsComplete(state));
    }
    // The kinds are counted (at 0), so later spreading would show up.
    EXPECT_TRUE(state.ElementsInBoard().Contains(ElementType::Ice));
    EXPECT_TRUE(state.SpecialBlocksInBoard().Contains(SpecialBlockType::PotSprout));
}

TEST(GameState, KindsNoGoalCountsLeaveTheBoardMapsUnchanged) {
    Level level = LevelWithKinds();
    level.goals.push_back(DestroyAllElement(ElementType::Water));
    GameState state;
    state.Reset(level);

    // Honey and the crate do exist in the level, but no goal names them. A destroyed report must
    // raise their collected count without creating a board entry, which could otherwise only start
    // from a wrong number.
    state.OnElementDestroyed(ElementType::Honey);
    state.OnSpecialBlockDestroyed(SpecialBlockType::WoodenCrate);

    EXPECT_FALSE(state.ElementsInBoard().Contains(ElementType::Honey));
    EXPECT_EQ(state.ElementsInBoard().Size(), 1);
    EXPECT_EQ(state.ElementsInBoard()[ElementType::Water], 3);
    EXPECT_TRUE(state.SpecialBlocksInBoard().Empty());
    EXPECT_EQ(state.collectedElements[ElementType::Honey], 1);
    EXPECT_EQ(state.collectedSpecialBlocks[SpecialBlockType::WoodenCrate], 1);
}

TEST(GameState, BoardCountsNeverFallBelowZero) {
    Level level = MakeGridLevel({"cS"});
    level.goals.push_back(DestroyAllBlock(SpecialBlockType::Sand));
    const Goal& goal = *level.goals.front();
    GameState state;
    state.Reset(level);

    // A block is reported once, when its last layer goes: one report takes one block off the board.
    state.OnSpecialBlockDestroyed(SpecialBlockType::Sand);
    EXPECT_EQ(state.GetGoalStateAmount(&goal), 0);
    // No sand is left for this second report. The board count is held at 0 instead of going to -1,
    // while the collected count still rises to 2.
    state.OnSpecialBlockDestroyed(SpecialBlockType::Sand);
    EXPECT_EQ(state.GetGoalStateAmount(&goal), 0);
    EXPECT_EQ(state.collectedSpecialBlocks[SpecialBlockType::Sand], 2);
    EXPECT_TRUE(goal.IsComplete(state));
}

TEST(GameState, TwoGoalsOfOneKindCountItOnce) {
    Level level = LevelWithKinds();
    level.goals.push_back(DestroyAllElement(ElementType::Water));
    level.goals.push_back(DestroyAllElement(ElementType::Water));
    GameState state;
    state.Reset(level);

    // Counting the level once per goal would give 6 here, and the goals could then not be met by
    // clearing the 3 real cells.
    EXPECT_EQ(state.ElementsInBoard()[ElementType::Water], 3);
}

TEST(GameState, DestroyAllOfNoKindCountsNothing) {
    Level level = LevelWithKinds();
    // A default DestroyAllGoal has no destroyAllType chosen, so Reset finds no kind to count. The
    // goal reads as 0 left and therefore as met.
    level.goals.push_back(std::make_unique<DestroyAllGoal>());
    GameState state;
    state.Reset(level);

    EXPECT_TRUE(state.ElementsInBoard().Empty());
    EXPECT_TRUE(state.SpecialBlocksInBoard().Empty());
    EXPECT_EQ(state.GetGoalStateAmount(level.goals.front().get()), 0);
    EXPECT_TRUE(level.goals.front()->IsComplete(state));
}

TEST(GameState, CandiesCountForTheirColour) {
    // Plain, striped and wrapped candies all report their colour; a colour bomb reports nothing.
    Level level = MakeGridLevel({"c"});
    // This goal is never put into the level. Collecting goals read the collected maps directly, so
    // unlike destroy-all goals they need no preparation in Reset.
    auto goal = std::make_unique<CollectCandyGoal>();
    goal->candyType = CandyColor::Purple;
    goal->amount = 2;
    GameState state;
    state.Reset(level);

    state.AddCandy(CandyColor::Purple);
    state.AddCandy(CandyColor::Green);
    // The green candy is counted under its own colour, so purple stands at 1 of 2.
    EXPECT_EQ(state.GetGoalStateAmount(goal.get()), 1);
    EXPECT_FALSE(goal->IsComplete(state));
    state.AddCandy(CandyColor::Purple);
    EXPECT_TRUE(goal->IsComplete(state));
    EXPECT_EQ(state.collectedCandies[CandyColor::Green], 1);
    EXPECT_EQ(state.collectedCandies[CandyColor::Blue], 0);
}

TEST(GameState, ResetStartsAgainAndRecountsFromTheLevel) {
    Level level = LevelWithKinds();
    level.goals.push_back(DestroyAllElement(ElementType::Water));
    GameState state;
    state.Reset(level);
    // Touches each group of counters, so that anything Reset forgets shows up below.
    state.score = 1234;
    state.AddCandy(CandyColor::Red);
    state.OnElementDestroyed(ElementType::Water);
    // An expand report adds a board entry even for a kind that no goal names. Reset therefore has
    // to drop old entries as well as recount the wanted ones.
    state.OnElementExpand(ElementType::Honey, 2);
    state.OnSpecialBlockExpand(SpecialBlockType::Sand, 4);
    state.OnSpecialBlockDestroyed(SpecialBlockType::Sand);
    state.AddCollectable(CollectableType::PotFlower);

    state.Reset(level);

    EXPECT_EQ(state.score, 0);
    EXPECT_EQ(state.collectedCandies[CandyColor::Red], 0);
    EXPECT_EQ(state.collectedElements[ElementType::Water], 0);
    EXPECT_EQ(state.collectedSpecialBlocks[SpecialBlockType::Sand], 0);
    EXPECT_EQ(state.collectedCollectables[CollectableType::PotFlower], 0);
    // One water cell was reported destroyed, yet the count is 3 again: it comes from the level,
    // which the reports do not change.
    EXPECT_EQ(state.ElementsInBoard()[ElementType::Water], 3);
    EXPECT_FALSE(state.ElementsInBoard().Contains(ElementType::Honey));
    EXPECT_TRUE(state.SpecialBlocksInBoard().Empty());
}

TEST(GameState, EveryCollectedMapHoldsEveryMemberAfterReset) {
    GameState state;
    // A state that was never reset has no entries at all; Reset is what creates them.
    EXPECT_TRUE(state.collectedCandies.Empty());
    EXPECT_TRUE(state.collectedElements.Empty());
    EXPECT_TRUE(state.collectedSpecialBlocks.Empty());
    EXPECT_TRUE(state.collectedCollectables.Empty());

    state.Reset(MakeGridLevel({"c"}));

    for (const auto color : {CandyColor::Blue, CandyColor::Green, CandyColor::Orange, CandyColor::Purple,
                             CandyColor::Red, CandyColor::Yellow}) {
        EXPECT_TRUE(state.collectedCandies.Contains(color)) << static_cast<int>(color);
    }
    // None gets an entry like the real elements, which is why the size expected below is 5 and not
    // 4.
    for (const auto element :
         {ElementType::None, ElementType::Honey, ElementType::Ice, ElementType::Jelly, ElementType::Water}) {
        EXPECT_TRUE(state.collectedElements.Contains(element)) << static_cast<int>(element);
    }
    for (const auto block : {SpecialBlockType::WoodenCrate, SpecialBlockType::Sand,
                             SpecialBlockType::Unbreakable, SpecialBlockType::PotSprout}) {
        EXPECT_TRUE(state.collectedSpecialBlocks.Contains(block)) << static_cast<int>(block);
    }
    for (const auto collectable :
         {CollectableType::BeachBall, CollectableType::FloatyUnicorn, CollectableType::PotFlower}) {
        EXPECT_TRUE(state.collectedCollectables.Contains(collectable)) << static_cast<int>(collectable);
    }
    // The loops prove that the listed members are present; the sizes prove that nothing else is. A
    // new enum member that Reset fills in needs both the lists and these numbers updated.
    EXPECT_EQ(state.collectedCandies.Size(), 6);
    EXPECT_EQ(state.collectedElements.Size(), 5);
    EXPECT_EQ(state.collectedSpecialBlocks.Size(), 4);
    EXPECT_EQ(state.collectedCollectables.Size(), 3);
}

TEST(GameState, EachGoalClassReadsItsOwnCounter) {
    Level level = LevelWithKinds();
    GameState state;
    state.Reset(level);
    state.score = 700;
    state.AddCandy(CandyColor::Yellow);
    state.OnElementDestroyed(ElementType::Jelly);
    state.OnElementDestroyed(ElementType::Jelly);
    for (int i = 0; i < 3; ++i) {
        state.OnSpecialBlockDestroyed(SpecialBlockType::WoodenCrate);
    }
    for (int i = 0; i < 4; ++i) {
        state.AddCollectable(CollectableType::FloatyUnicorn);
    }
    // The level has no goals, so Reset did not count its 3 water cells. The entry starts at 0 and
    // the report makes it 6, not 9.
    state.OnElementExpand(ElementType::Water, 6);

    ReachScoreGoal score;
    score.score = 700;
    CollectCandyGoal candy;
    candy.candyType = CandyColor::Yellow;
    candy.amount = 2;
    CollectElementGoal element;
    element.elementType = ElementType::Jelly;
    element.amount = 2;
    CollectSpecialBlockGoal block;
    block.specialBlockType = SpecialBlockType::WoodenCrate;
    block.amount = 4;
    CollectCollectableGoal collectable;
    collectable.collectableType = CollectableType::FloatyUnicorn;
    collectable.amount = 4;
    const auto water = DestroyAllElement(ElementType::Water);

    struct Case {
        const char* name;
        // Held by reference because Goal is used as a base class here: a copy would lose the
        // derived part. The goals above must outlive the table.
        const Goal& goal;
        int amount;
        bool complete;
    };
    // The amounts are all different (700, 1, 2, 3, 4, 6), so a goal that read another goal's
    // counter would be noticed. For the collecting goals the amount is what has been gathered, for
    // destroy-all it is what remains.
    const Case cases[] = {
        {"score", score, 700, true},           {"candy", candy, 1, false},
        {"element", element, 2, true},         {"block", block, 3, false},
        {"collectable", collectable, 4, true}, {"destroy all water", *water, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(state.GetGoalStateAmount(&c.goal), c.amount);
        EXPECT_EQ(c.goal.IsComplete(state), c.complete);
    }
    // A null goal is accepted and reads as 0.
    EXPECT_EQ(state.GetGoalStateAmount(nullptr), 0);
}

TEST(GameState, ScoreGoalIsMetAtTheScoreAndNotBelow) {
    ReachScoreGoal goal;
    goal.score = 500;
    GameState state;
    state.Reset(MakeGridLevel({"c"}));
    // Tests both sides of the limit: 499 is one point short, and exactly 500 is enough.
    state.score = 499;
    EXPECT_FALSE(goal.IsComplete(state));
    state.score = 500;
    EXPECT_TRUE(goal.IsComplete(state));
}

TEST(GameState, TheCompletedFlagOfADocumentDoesNotMeetAGoal) {
    Level level = LevelWithKinds();
    auto goal = DestroyAllElement(ElementType::Water);
    // IsComplete must be worked out from the state: 3 water cells are still on the board, whatever
    // the flag says.
    goal->completed = true;
    level.goals.push_back(std::move(goal));
    GameState state;
    state.Reset(level);
    EXPECT_FALSE(level.goals.front()->IsComplete(state));
}

TEST(EnumCountMap, AbsentKeysReadAsZeroAndNoMemberIsRefused) {
    // The 5 is the number of keys the map can hold, so the enum values 0 to 4 are valid.
    EnumCountMap<ElementType, 5> map;
    // Reading an absent key must not insert it, or Size would still be 1 below only by luck of
    // using the same key.
    EXPECT_EQ(map[ElementType::Ice], 0);
    map.Add(ElementType::Ice, 2);
    map.Add(ElementType::Ice, 3);
    // Add accumulates rather than replaces: 2 + 3 = 5 under a single key.
    EXPECT_EQ(map[ElementType::Ice], 5);
    EXPECT_EQ(map.Size(), 1);
    // Reads and Contains tolerate values outside 0 to 4, above or below.
    EXPECT_EQ(map[static_cast<ElementType>(9)], 0);
    EXPECT_FALSE(map.Contains(static_cast<ElementType>(-1)));
    // Writing is strict: 5 is the first value past the end, and Add throws instead of storing it.
    EXPECT_THROW(map.Add(static_cast<ElementType>(5), 1), std::out_of_range);
    map.Clear();
    EXPECT_TRUE(map.Empty());
}

} // namespace
} // namespace Lumora::Game::Common
