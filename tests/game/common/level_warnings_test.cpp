/*
 * Checks the warnings FindLevelWarnings gives for levels that can be read but not played as meant.
 * Documents pass through ReadLevel first, so each one must satisfy validation; a refusal would end
 * the test with an exception, not a warning. The levels are a single row of three cells, and
 * warnings are compared in full except where the last test only counts them.
 */
#include "game/common/level/level_reader.h"
#include "game/common/level/level_warnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Lumora::Game::Common {
namespace {

// Makes goals as well as tiles, as both name their class under $type with the same prefix.
Json Cell(std::string_view type, Json fields = Json::object()) {
    fields["$type"] = std::string("Lumora.Game.Common.") + std::string(type);
    return fields;
}

Json ThreeByOne(Json a, Json b, Json c) {
    return {{"width", 3},
            {"height", 1},
            {"tiles", {std::move(a), std::move(b), std::move(c)}},
            {"limit", 10},
            {"availableColors", {"Blue", "Green", "Red"}}};
}

std::vector<std::string> WarningsOf(const Json& document) {
    return FindLevelWarnings(ReadLevel(document.dump()));
}

const Json Random = Cell("CandyTile", {{"type", "RandomCandy"}});

TEST(LevelWarnings, CleanLevelHasNone) {
    Json d = ThreeByOne(Random, Random, Cell("HoleTile"));
    // Red is an available colour, so 50 raises no warning although the level has only two candy
    // cells.
    d["goals"] = {Cell("CollectCandyGoal", {{"candyType", "Red"}, {"amount", 50}}),
                  Cell("DestroyAllGoal", {{"destroyAllType", "Element"}, {"elementType", "Jelly"}})};
    EXPECT_THAT(WarningsOf(d), testing::IsEmpty());
}

TEST(LevelWarnings, FindsWhatCannotBePlayedAsMeant) {
    struct Case {
        std::string name;
        Json document;
        std::vector<std::string> warnings;
    };
    std::vector<Case> cases;
    cases.push_back({"element on a hole",
                     ThreeByOne(Random, Cell("HoleTile", {{"elementType", "Ice"}, {"Layer", 1}}), Random),
                     {"cell (1, 0) is a hole but holds Ice, which will never show"}});
    {
        Json d = ThreeByOne(Random, Random, Random);
        // Five entries still hold three distinct colours, so the level reads; Green at indices 1,
        // 3 and 4 makes the count 3.
        d["availableColors"] = {"Blue", "Green", "Red", "Green", "Green"};
        cases.push_back(
            {"repeated colour",
             d,
             {"availableColors lists Green 3 times; repeated colours defeat the rule that keeps random "
              "candies from lining up"}});
    }
    {
        Json d = ThreeByOne(Random, Random, Random);
        d["goals"] = {Cell("DestroyAllGoal", {{"destroyAllType", "Element"}, {"elementType", "Water"}})};
        cases.push_back({"destroy all water",
                         d,
                         {"goals[0] (Destroy all Element, Water ) can never be met: nothing removes water"}});
    }
    {
        // The plain and the wrapped candy make 2 yellows, and the random cell can only turn blue,
        // green or red, so 3 is out of reach.
        Json d = ThreeByOne(Cell("CandyTile", {{"type", "YellowCandy"}}),
                            Cell("SpecialCandyTile", {{"type", "YellowCandyWrapped"}}), Random);
        d["goals"] = {Cell("CollectCandyGoal", {{"candyType", "Yellow"}, {"amount", 3}})};
        cases.push_back(
            {"colour not available, too few fixed candies",
             d,
             {"goals[0] (Collect 3 Yellow) can never be met: Yellow is not in availableColors and the "
              "level holds only 2 fixed Yellow candies"}});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WarningsOf(c.document), c.warnings);
    }
}

TEST(LevelWarnings, FixedCandiesOfAMissingColourCanMeetTheGoal) {
    Json d = ThreeByOne(Cell("CandyTile", {{"type", "YellowCandy"}}),
                        Cell("SpecialCandyTile", {{"type", "YellowCandyVerticalStriped"}}),
                        Cell("SpecialCandyTile", {{"type", "ColorBomb"}}));
    d["goals"] = {Cell("CollectCandyGoal", {{"candyType", "Yellow"}, {"amount", 2}})};
    EXPECT_THAT(WarningsOf(d), testing::IsEmpty());

    // One more than the two yellow candies on the board, which is enough to bring the warning on.
    d["goals"][0]["amount"] = 3;
    EXPECT_THAT(WarningsOf(d), testing::SizeIs(1)) << "the colour bomb is no yellow candy";
}

} // namespace
} // namespace Lumora::Game::Common
