/*
 * Feeds ReadLevel JSON levels and compares the refusals it throws, word for word and in order. A
 * document starts as a level that reads without error, has something in it bent, is dumped to text
 * and read back, so parsing and validation run together. The messages of the caught DocumentError
 * are the result, and an empty list stands for acceptance. The last test calls CellName directly,
 * since two of its widths could not come from an accepted level.
 */
#include "game/common/documents/document_error.h"
#include "game/common/level/internal/level_validation.h"
#include "game/common/level/level_reader.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace Lumora::Game::Common {
namespace {

// A level of random candies; each case bends one thing.
Json CandyLevel(int width, int height) {
    Json tiles = Json::array();
    for (int i = 0; i < width * height; ++i) {
        tiles.push_back({{"$type", "Lumora.Game.Common.CandyTile"}, {"type", "RandomCandy"}});
    }
    // Three distinct colours are the fewest that random candies accept, so a case that repeats or
    // drops one falls below the bound.
    return {{"width", width},
            {"height", height},
            {"tiles", tiles},
            {"limit", 10},
            {"availableColors", {"Blue", "Green", "Red"}}};
}

// Reads the document through its text form. Only a DocumentError counts as a refusal; any other
// exception leaves this function and fails the test.
std::vector<std::string> MessagesOf(const Json& document) {
    try {
        ReadLevel(document.dump());
    } catch (const DocumentError& error) {
        return error.messages();
    }
    return {};
}

TEST(LevelValidation, PlayableLevelsPass) {
    EXPECT_THAT(MessagesOf(CandyLevel(3, 1)), testing::IsEmpty());
    // 64 is the largest size accepted, and the refusals further down start at 65.
    EXPECT_THAT(MessagesOf(CandyLevel(64, 2)), testing::IsEmpty());
    Json layered = CandyLevel(2, 1);
    layered["tiles"][1]["Layer"] = 5;
    EXPECT_THAT(MessagesOf(layered), testing::IsEmpty());
    // The smallest numbers a level may hold: one move, nothing to score, goals of nothing.
    Json least = CandyLevel(3, 1);
    least["limit"] = 1;
    least["limitType"] = "Time";
    least["goals"] = Json::array({{{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", 0}},
                                  {{"$type", "Lumora.Game.Common.CollectCandyGoal"}, {"amount", 0}}});
    EXPECT_THAT(MessagesOf(least), testing::IsEmpty());
}

// A limit below one never runs out (a timed level counts down past it); negative numbers elsewhere
// make goals met before play or stars that cannot be told apart.
TEST(LevelValidation, LimitsScoresAmountsAndChancesOutOfRangeAreRefusedNamingTheField) {
    const auto goal = [](std::string_view type, std::string_view field, int value) {
        return Json{{"$type", fmt::format("Lumora.Game.Common.{}", type)}, {std::string(field), value}};
    };
    struct Case {
        std::string name;
        std::function<void(Json&)> change;
        std::vector<std::string> messages;
    };
    // A level without a limit is read as limit 0 and refused for being under 1, and when several
    // fields are wrong, one refusal lists them all.
    const Case cases[] = {
        {"no limit", [](Json& d) { d.erase("limit"); }, {"Level limit 0 is not at least 1"}},
        {"negative time limit",
         [](Json& d) {
             d["limitType"] = "Time";
             d["limit"] = -30;
         },
         {"Level limit -30 is not at least 1"}},
        {"negative star scores",
         [](Json& d) {
             d["score1"] = -1;
             d["score2"] = -2;
             d["score3"] = -3;
         },
         {"Level score1 -1 is negative", "Level score2 -2 is negative", "Level score3 -3 is negative"}},
        {"negative collectable chance",
         [](Json& d) { d["collectableChance"] = -1; },
         {"Level collectableChance -1 is negative"}},
        {"negative goal numbers",
         [&](Json& d) {
             // Five kinds of goal with five different numbers, so that a message naming the wrong
             // index, field or value shows up at once.
             d["goals"] = Json::array(
                 {goal("ReachScoreGoal", "score", -100), goal("CollectCandyGoal", "amount", -1),
                  goal("CollectElementGoal", "amount", -2), goal("CollectSpecialBlockGoal", "amount", -3),
                  goal("CollectCollectableGoal", "amount", -4)});
         },
         {"Level goals[0] score -100 is negative", "Level goals[1] amount -1 is negative",
          "Level goals[2] amount -2 is negative", "Level goals[3] amount -3 is negative",
          "Level goals[4] amount -4 is negative"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json document = CandyLevel(3, 1);
        c.change(document);
        EXPECT_EQ(MessagesOf(document), c.messages);
    }
}

TEST(LevelValidation, UnplayableLevelsAreRefusedNamingTheNumbers) {
    struct Case {
        std::string name;
        Json document;
        std::vector<std::string> messages;
    };
    std::vector<Case> cases;
    {
        Json d = CandyLevel(3, 1);
        // The three tiles no longer fit 0 x 1 either, but only the width is reported: a size out
        // of bounds keeps the tile count from being judged.
        d["width"] = 0;
        cases.push_back({"zero width", d, {"Level width 0 is not between 1 and 64"}});
    }
    {
        Json d = CandyLevel(3, 1);
        d["width"] = 65;
        d["height"] = -2;
        cases.push_back(
            {"width and height out of bounds",
             d,
             {"Level width 65 is not between 1 and 64", "Level height -2 is not between 1 and 64"}});
    }
    {
        Json d = CandyLevel(3, 2);
        d["tiles"].erase(5);
        cases.push_back({"too few tiles", d, {"Level has 5 tiles, but width 3 x height 2 needs exactly 6"}});
    }
    {
        Json d = CandyLevel(2, 2);
        d["tiles"].push_back(d["tiles"][0]);
        cases.push_back({"too many tiles", d, {"Level has 5 tiles, but width 2 x height 2 needs exactly 4"}});
    }
    {
        Json d = CandyLevel(3, 1);
        // A null still counts as an entry, so the count of 3 is right and only the cell itself is
        // refused.
        d["tiles"][1] = nullptr;
        cases.push_back({"null cell", d, {"Level tiles[1] is null; every cell needs an entry"}});
    }
    {
        Json d = CandyLevel(3, 1);
        d["goals"] = Json::array({nullptr});
        cases.push_back({"null goal", d, {"Level goals[0] is null"}});
    }
    {
        Json d = CandyLevel(3, 2);
        // With width 3, index 4 is column 4 % 3 = 1 and row 4 / 3 = 1, hence cell (1, 1).
        d["tiles"][4]["Layer"] = 6;
        cases.push_back({"layer above five", d, {"Level cell (1, 1) has Layer 6; layers run from 0 to 5"}});
    }
    {
        Json d = CandyLevel(3, 1);
        d["tiles"][0]["Layer"] = -1;
        cases.push_back({"negative layer", d, {"Level cell (0, 0) has Layer -1; layers run from 0 to 5"}});
    }
    {
        Json d = CandyLevel(3, 1);
        // Distinct colours are counted, not entries: the three entries hold two, named in the
        // order they first appear.
        d["availableColors"] = {"Red", "Red", "Blue"};
        cases.push_back(
            {"two distinct colours",
             d,
             {"Level availableColors holds 2 distinct colours (Red, Blue); random candies need at "
              "least 3"}});
    }
    {
        Json d = CandyLevel(3, 1);
        // A missing list reads as an empty one, and the message then has no bracketed names.
        d.erase("availableColors");
        cases.push_back({"no colours",
                         d,
                         {"Level availableColors holds 0 distinct colours; random candies need at least 3"}});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessagesOf(c.document), c.messages);
    }
}

TEST(LevelValidation, CellsAreNamedByIndexWhenTheWidthGivesNoGrid) {
    EXPECT_EQ(CellName(7, 3), "cell (1, 2)");
    // A width of 0 cannot divide the index and 500 is above the limit of 64, so the plain index is
    // used.
    EXPECT_EQ(CellName(7, 0), "tiles[7]");
    EXPECT_EQ(CellName(7, 500), "tiles[7]");
}

} // namespace
} // namespace Lumora::Game::Common
