/*
 * Checks the warnings given for levels that can be read but hold something that cannot work: cells
 * that no new tile reaches and goals that cannot be met. A case pairs a drawn board and its
 * overrides with the full list of expected messages. The drawing becomes a level document, is
 * written out as text, goes through ReadLevel and then reaches FindLevelWarnings, so the cases
 * also depend on the reader accepting them. The tables run through ExpectWarnings, which compares
 * the messages word for word and in order.
 */
#include "board_fixture.h"
#include "game/common/level/level_reader.h"
#include "game/common/level/level_warnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Lumora::Testing {
namespace {

using Json = nlohmann::json;

// Adds the full type name to the goal's own fields, which come in by value so that the caller's
// object stays as it was. The fields must be an object or null, as a string key cannot be set on
// any other JSON value.
Json Goal(std::string_view type, Json fields) {
    fields["$type"] = std::string("Lumora.Game.Common.") + std::string(type);
    return fields;
}

// Builds a goal that asks for an amount of one kind. For example, CollectElementGoal, elementType,
// Jelly and 3 give an object with elementType "Jelly", amount 3 and the prefixed type name.
Json Collect(std::string_view type, std::string_view field, std::string_view kind, int amount) {
    return Goal(type, {{std::string(field), std::string(kind)}, {"amount", amount}});
}

std::vector<std::string> WarningsOf(const std::vector<std::string>& rows, Json overrides) {
    // A case written with {} for its overrides arrives here as a null value. It is turned into an
    // empty object, so the picture always gets an object to apply.
    if (overrides.is_null()) {
        overrides = Json::object();
    }
    return Game::Common::FindLevelWarnings(
        Game::Common::ReadLevel(LevelFromPicture(rows, std::move(overrides)).dump()));
}

// One row of a table. The text in why is shown when the case fails, and an empty warnings list
// states that the level must give none at all.
struct LintCase {
    std::string why;
    std::vector<std::string> rows;
    Json overrides;
    std::vector<std::string> warnings;
};

void ExpectWarnings(const std::vector<LintCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Both the number and the order of the messages count. EXPECT rather than ASSERT lets the
        // remaining cases run after a failure.
        EXPECT_EQ(WarningsOf(c.rows, c.overrides), c.warnings);
    }
}

TEST(LevelLint, CellsClosedOffFromEverySpawnAreNamedByTheBlockAboveThem) {
    // A column is judged on its own: in the first case the columns beside x = 1 are open, yet the
    // cells below the block stay closed. The hole at (1, 2) is passed over without being named, so
    // the message lists (1, 3) and (1, 4). In the second case the lower block ends the stretch of
    // the upper one, which leaves one cell to each, and the cell drawn '.' is named although it
    // starts empty.
    ExpectWarnings({
        {"an unbreakable block keeps every spawn from the cells below it; holes between do not open them",
         {"? ? ?", "? U ?", "? # ?", "? ? ?", "? ? ?"},
         {},
         {"cells (1, 3) and (1, 4) are closed off from every spawn by the Unbreakable block at (1, 1): no "
          "new tile can ever reach them"}},
        {"a second block below names its own part of the column",
         {"? U", "? ?", "? U", "? ."},
         {},
         {"cell (1, 1) is closed off from every spawn by the Unbreakable block at (1, 0): no new tile can "
          "ever reach it",
          "cell (1, 3) is closed off from every spawn by the Unbreakable block at (1, 2): no new tile can "
          "ever reach it"}},
        {"a pot sprout never breaks, and without water it never flowers",
         {"? T ?", "? ? ?", "? ? ?"},
         {},
         {"cells (1, 1) and (1, 2) are closed off from every spawn by the PotSprout block at (1, 0) (no "
          "water in the level makes it flower): no new tile can ever reach them"}},
        {"with water on the board the sprout may flower, and its flower leaves the column open",
         {"? T ?", "? ? ?", "? ?:w ?"},
         {},
         {}},
        {"tiles fall through holes and crates and sand give way: nothing is closed off",
         {"# ? ?", "? C2 S", "# ? ?"},
         {},
         {}},
        {"a block on the bottom row closes off nothing", {"? ? ?", "? ? ?", "U ? U"}, {}, {}},
    });
}

TEST(LevelLint, GoalsThatAskForMoreThanTheLevelCanGiveAreNamed) {
    // Places no collectable, sprout or water, so whatever a goal can get has to come from refills.
    const std::vector<std::string> plain = {"? ? ?", "? ? ?", "? ? ?"};
    // What can be had is what is placed plus what refills bring. One ball placed and a chance of 0
    // give 1, too few for 3, while a chance of 10 lets a goal of 5 pass with none placed. Flowers
    // are limited by the sprouts instead: one sprout with water gives 1, too few for 2. The
    // sprouts stand on the bottom row, where they close off no cells, so the goal warnings appear
    // alone.
    ExpectWarnings({
        {"no beach ball placed and none spawned",
         plain,
         {{"goals", {Collect("CollectCollectableGoal", "collectableType", "BeachBall", 2)}}},
         {"goals[0] (Collect 2 BeachBall) can never be met: collectableChance is 0 and the level places no "
          "BeachBall"}},
        {"fewer placed than asked for, and refills spawn none",
         {"? BB ?", "? ? ?", "? ? ?"},
         {{"goals", {Collect("CollectCollectableGoal", "collectableType", "BeachBall", 3)}}},
         {"goals[0] (Collect 3 BeachBall) can never be met: it asks for 3 BeachBall but the level can give "
          "only 1 (1 placed, 0 from refills)"}},
        {"refills spawn what the goals still owe",
         plain,
         {{"goals", {Collect("CollectCollectableGoal", "collectableType", "BeachBall", 5)}},
          {"collectableChance", 10}},
         {}},
        {"flowers grow from sprouts only, one each",
         {"? ? ?", "? ?:w ?", "? T ?"},
         {{"goals", {Collect("CollectCollectableGoal", "collectableType", "PotFlower", 2)}}},
         {"goals[0] (Collect 2 PotFlower) can never be met: it asks for 2 PotFlower but the level's 1 "
          "PotSprout can give only 1"}},
        {"a sprout never flowers without water",
         {"? ? ?", "? ? ?", "? T ?"},
         {{"goals", {Collect("CollectCollectableGoal", "collectableType", "PotFlower", 1)}}},
         {"goals[0] (Collect 1 PotFlower) can never be met: the level holds no Water, which pot sprouts "
          "need to flower"}},
        {"no sprout for a flower",
         plain,
         {{"goals", {Collect("CollectCollectableGoal", "collectableType", "PotFlower", 1)}}},
         {"goals[0] (Collect 1 PotFlower) can never be met: the level holds no PotSprout for a flower to "
          "grow from"}},
    });
}

TEST(LevelLint, ElementAndBlockGoalsBeyondWhatTheLevelHoldsAreNamed) {
    // Amounts count cells and not layers: j and j2 give 2 jelly, and C2 and C give 2 crates. In
    // the honey case one of two lies at (1, 1), an empty cell below a block, so 1 is left within
    // reach; in the next case the red at (1, 1) can fall to the jelly at (1, 2), and only the
    // closed cells are named. Goal warnings come before those about cells. The blank before the
    // closing bracket in a "Destroy all" message belongs to the expected text.
    ExpectWarnings({
        {"more jelly asked for than lies on the board",
         {"?:j ? ?", "? ?:j2 ?", "? ? ?"},
         {{"goals", {Collect("CollectElementGoal", "elementType", "Jelly", 3)}}},
         {"goals[0] (Collect 3 Jelly) can never be met: it asks for 3 Jelly but the level holds only 2"}},
        {"an element the level never holds",
         {"? ? ?", "? ? ?", "? ? ?"},
         {{"goals", {Collect("CollectElementGoal", "elementType", "Honey", 1)}}},
         {"goals[0] (Collect 1 Honey) can never be met: the level holds no Honey"}},
        {"honey under a cell that never holds a tile cannot be cleared",
         {"? U ?", "? .:h ?", "?:h ? ?"},
         {{"goals",
           {Collect("CollectElementGoal", "elementType", "Honey", 2),
            Goal("DestroyAllGoal", {{"destroyAllType", "Element"}, {"elementType", "Honey"}})}}},
         {"goals[0] (Collect 2 Honey) can never be met: it asks for 2 Honey but the level holds only 1 "
          "where a tile can stand to hit it (2 in all)",
          "goals[1] (Destroy all Element, Honey ) can never be met: 1 of the level's 2 Honey never hold a "
          "tile that could clear them",
          "cells (1, 1) and (1, 2) are closed off from every spawn by the Unbreakable block at (1, 0): no "
          "new tile can ever reach them"}},
        {"a candy that starts above an empty closed-off cell falls into it and can clear its jelly",
         {"? U ?", "? R ?", "? .:j ?"},
         {{"goals", {Collect("CollectElementGoal", "elementType", "Jelly", 1)}}},
         {"cells (1, 1) and (1, 2) are closed off from every spawn by the Unbreakable block at (1, 0): no "
          "new tile can ever reach them"}},
        {"water is never removed",
         {"?:w ? ?", "? ? ?", "? ? ?"},
         {{"goals", {Collect("CollectElementGoal", "elementType", "Water", 1)}}},
         {"goals[0] (Collect 1 Water) can never be met: nothing removes water"}},
        {"more crates asked for than stand on the board",
         {"C2 ? C", "? ? ?", "? ? ?"},
         {{"goals", {Collect("CollectSpecialBlockGoal", "specialBlockType", "WoodenCrate", 3)}}},
         {"goals[0] (Collect 3 WoodenCrate) can never be met: it asks for 3 WoodenCrate but the level holds "
          "only 2"}},
        {"sand grows, so one grain can give any number",
         {"S ? ?", "? ? ?", "? ? ?"},
         {{"goals", {Collect("CollectSpecialBlockGoal", "specialBlockType", "Sand", 9)}}},
         {}},
        {"no sand to grow from",
         {"? ? ?", "? ? ?", "? ? ?"},
         {{"goals", {Collect("CollectSpecialBlockGoal", "specialBlockType", "Sand", 1)}}},
         {"goals[0] (Collect 1 Sand) can never be met: the level holds no Sand"}},
        {"blocks that never break count for no goal",
         {"? ? ?", "? ? ?", "U ? T"},
         {{"goals",
           {Collect("CollectSpecialBlockGoal", "specialBlockType", "Unbreakable", 1),
            Goal("DestroyAllGoal",
                 {{"destroyAllType", "SpecialBlock"}, {"specialBlockType", "PotSprout"}})}}},
         {"goals[0] (Collect 1 Unbreakable) can never be met: nothing destroys Unbreakable",
          "goals[1] (Destroy all SpecialBlock, PotSprout ) can never be met: nothing destroys PotSprout"}},
        {"destroying every block of a kind that is not there is met at once",
         {"? ? ?", "? ? ?", "? ? ?"},
         {{"goals",
           {Goal("DestroyAllGoal",
                 {{"destroyAllType", "SpecialBlock"}, {"specialBlockType", "Unbreakable"}})}}},
         {}},
    });
}

} // namespace
} // namespace Lumora::Testing
