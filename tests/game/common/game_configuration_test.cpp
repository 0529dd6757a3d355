/*
 * Checks how the game configuration is read from JSON: the defaults of a new object, how lists and
 * maps in a document are laid over them, and how scores and zoom levels are looked up. Most tests
 * feed a small document to ReadGameConfiguration and inspect the result, while faulty ones go
 * through a helper that catches the error and hands back its messages. The last two tests use the
 * shipped resource file, first as plain text and then registered as a built-in resource for
 * LoadGameConfiguration to find.
 */
#include "engine/file_read.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/screen.h"
#include "game/common/configuration/game_configuration.h"
#include "game/common/configuration/game_configuration_reader.h"
#include "game/common/documents/document_error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Lumora::Game::Common {
namespace {

// Returns an empty list when the document is accepted, so a case that expects a message fails if
// no error is thrown. Exceptions of other types pass through.
std::vector<std::string> MessagesOf(std::string_view text) {
    try {
        ReadGameConfiguration(text);
    } catch (const DocumentError& error) {
        return error.messages();
    }
    return {};
}

TEST(GameConfiguration, NewObjectHoldsTheDefaults) {
    const GameConfiguration config;
    EXPECT_EQ(config.maxLives, 0);
    EXPECT_EQ(config.defaultTileScore, 0);
    EXPECT_TRUE(config.scoreOverrides.empty());
    EXPECT_TRUE(config.extraMovesCostCurrency.empty());
    for (int i = 0; i < PowerUpTypeCount; ++i) {
        EXPECT_EQ(config.ingamePowerUpAmount.at(static_cast<PowerUpType>(i)), 1);
        EXPECT_EQ(config.ingamePowerUpCost.at(static_cast<PowerUpType>(i)), 100);
    }
    // Coins3 stands twice, with 30 and with 40, so an entry is identified by its position and not
    // by its type.
    const std::vector<std::pair<DailyBonusType, int>> bonus{
        {DailyBonusType::Coins1, 10}, {DailyBonusType::Coins2, 20}, {DailyBonusType::Coins3, 30},
        {DailyBonusType::Coins3, 40}, {DailyBonusType::Coins4, 50}, {DailyBonusType::Coins5, 100},
        {DailyBonusType::Coins6, 300}};
    // Both sizes are asserted before the loop indexes the lists. The wheel repeats the seven daily
    // entries and adds an eighth, Coins6 with 500.
    ASSERT_EQ(config.dailyBonus.size(), 7u);
    ASSERT_EQ(config.spinWheelItems.size(), 8u);
    for (std::size_t i = 0; i < bonus.size(); ++i) {
        EXPECT_EQ(config.dailyBonus[i].type, bonus[i].first);
        EXPECT_EQ(config.dailyBonus[i].amount, bonus[i].second);
        EXPECT_EQ(config.spinWheelItems[i].type, bonus[i].first);
        EXPECT_EQ(config.spinWheelItems[i].amount, bonus[i].second);
    }
    EXPECT_EQ(config.spinWheelItems[7].type, DailyBonusType::Coins6);
    EXPECT_EQ(config.spinWheelItems[7].amount, 500);
}

TEST(GameConfiguration, WithoutOverridesEverythingScoresTheDefault) {
    const auto config = ReadGameConfiguration(R"({"defaultTileScore": 20})");
    // With no override to match, the lookup falls back to defaultTileScore, for elements as well
    // as for tiles.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(config.GetTileScore(static_cast<TileScoreType>(i)), 20);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(config.GetElementScore(static_cast<ElementType>(i)), 20);
    }
}

TEST(GameConfiguration, FirstMatchingOverrideGivesTheScore) {
    // The list is searched from the front, so SpecialCandy gives 60 and the later 999 is not
    // reached. The $type key chooses between tile and element overrides, and the last entry shows
    // that a type may be given as a number as well as by name.
    const auto config = ReadGameConfiguration(R"({
        "defaultTileScore": 20,
        "scoreOverrides": [
            { "$type": "Lumora.Game.Common.TileScore", "type": "SpecialCandy", "score": 60 },
            { "$type": "Lumora.Game.Common.ElementScore", "type": "Ice", "score": 200 },
            { "$type": "Lumora.Game.Common.TileScore", "type": "SpecialCandy", "score": 999 },
            { "$type": "Lumora.Game.Common.ElementScore", "type": 2, "score": 5 }
        ]
    })");
    EXPECT_EQ(config.GetTileScore(TileScoreType::SpecialCandy), 60);
    EXPECT_EQ(config.GetTileScore(TileScoreType::NormalCandy), 20);
    // No entry names this kind, so it gets the default of 20.
    EXPECT_EQ(config.GetTileScore(TileScoreType::SpecialBlock), 20);
    EXPECT_EQ(config.GetElementScore(ElementType::Ice), 200);
    EXPECT_EQ(config.GetElementScore(ElementType::Honey), 20);
}

TEST(GameConfiguration, ZoomComesFromTheOverrideOfTheScreensSize) {
    const auto config = ReadGameConfiguration(R"({
        "defaultZoomLevel": 1.0, "defaultCanvasScalingMatch": 0.25,
        "resolutionOverrides": [
            { "name": "tall", "width": 1080, "height": 1920, "zoomLevel": 1.5, "canvasScalingMatch": 1.0 }
        ]
    })");
    Engine::Runtime runtime;
    // The parameterless getters look at the current screen size. 1080 by 1920 matches the
    // override, and its two values replace the defaults together.
    Engine::Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(config.GetZoomLevel(), 1.5f);
    EXPECT_FLOAT_EQ(config.GetCanvasScalingMatch(), 1.0f);
    // The same numbers the other way round do not match, so width and height are compared
    // separately and the lookup goes back to 1.0 and 0.25.
    Engine::Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(config.GetZoomLevel(), 1.0f);
    EXPECT_FLOAT_EQ(config.GetCanvasScalingMatch(), 0.25f);
}

TEST(GameConfiguration, MapReplacesOnlyTheKeysItNames) {
    // The document is laid over the default map: Cross becomes 250 and the three keys it leaves
    // out keep their 100.
    const auto config = ReadGameConfiguration(R"({"ingamePowerUpCost": {"Cross": 250}})");
    EXPECT_EQ(config.ingamePowerUpCost.at(PowerUpType::OneTile), 100);
    EXPECT_EQ(config.ingamePowerUpCost.at(PowerUpType::Cross), 250);
    EXPECT_EQ(config.ingamePowerUpCost.at(PowerUpType::Switch), 100);
    EXPECT_EQ(config.ingamePowerUpCost.at(PowerUpType::ColorBomb), 100);

    // A map may also be written as an array of Key and Value pairs, with the same merging:
    // ColorBomb becomes 4 and OneTile keeps its default of 1.
    const auto arrayForm =
        ReadGameConfiguration(R"({"ingamePowerUpAmount": [{"Key": "ColorBomb", "Value": 4}]})");
    EXPECT_EQ(arrayForm.ingamePowerUpAmount.at(PowerUpType::ColorBomb), 4);
    EXPECT_EQ(arrayForm.ingamePowerUpAmount.at(PowerUpType::OneTile), 1);
}

TEST(GameConfiguration, ShortListKeepsTheLaterDefaults) {
    const auto config = ReadGameConfiguration(R"({"dailyBonus": [
        {"type": "Lives", "amount": 1}, {"type": "Coins2", "amount": 25}, {"type": "Coins3", "amount": 35},
        {"type": "Coins4", "amount": 45}, {"type": "Bomb", "amount": 2}
    ]})");
    // Five entries replace positions 0 to 4, and positions 5 and 6 keep their defaults of 100 and
    // 300. The size stays seven; entries are not appended.
    ASSERT_EQ(config.dailyBonus.size(), 7u);
    EXPECT_EQ(config.dailyBonus[0].type, DailyBonusType::Lives);
    EXPECT_EQ(config.dailyBonus[4].type, DailyBonusType::Bomb);
    EXPECT_EQ(config.dailyBonus[4].amount, 2);
    EXPECT_EQ(config.dailyBonus[5].type, DailyBonusType::Coins5);
    EXPECT_EQ(config.dailyBonus[5].amount, 100);
    EXPECT_EQ(config.dailyBonus[6].amount, 300);
}

TEST(GameConfiguration, AListEntryReplacesTheDefaultAtItsPositionWhole) {
    // Lists are merged by position but not field by field. The second daily entry gives just an
    // amount, so its type comes from a new entry, Coins1, and not from the Coins2 it displaces.
    // Position 2 is not mentioned and keeps Coins3 with 30.
    const auto config = ReadGameConfiguration(R"({
        "dailyBonus": [{"type": "Lives", "amount": 1}, {"amount": 45}],
        "spinWheelItems": [{"type": "Bomb"}]
    })");
    ASSERT_EQ(config.dailyBonus.size(), 7u);
    EXPECT_EQ(config.dailyBonus[1].type, DailyBonusType::Coins1) << "not the Coins2 of the default entry";
    EXPECT_EQ(config.dailyBonus[1].amount, 45);
    EXPECT_EQ(config.dailyBonus[2].type, DailyBonusType::Coins3);
    EXPECT_EQ(config.dailyBonus[2].amount, 30);
    ASSERT_EQ(config.spinWheelItems.size(), 8u);
    EXPECT_EQ(config.spinWheelItems[0].type, DailyBonusType::Bomb);
    EXPECT_EQ(config.spinWheelItems[0].amount, 0) << "not the 10 of the default entry";
    EXPECT_EQ(config.spinWheelItems[7].amount, 500);
}

TEST(GameConfiguration, UnknownKeysAreIgnoredAndNotedWhereTheyStand) {
    std::vector<std::string> notes;
    const auto config = ReadGameConfiguration(R"({
        "maxLive": 3,
        "scoreOverrides": [{"$type": "Lumora.Game.Common.TileScore", "type": "NormalCandy", "scor": 7}],
        "ingamePowerUpCost": [{"Key": "Cross", "Value": 250, "Vale": 1}],
        "ingamePowerUpAmount": {"Cross": 2, "$comment": "per purchase"},
        "dailyBonus": [{"type": "Lives", "amont": 1}]
    })",
                                              &notes);
    // The misspelt key does not set maxLives, which keeps its default; the note is the one trace
    // of the mistake.
    EXPECT_EQ(config.maxLives, 0);
    EXPECT_EQ(config.ingamePowerUpCost.at(PowerUpType::Cross), 250);
    // ElementsAre checks the order too. The notes do not follow the document, where the cost map
    // comes before the amount map, so reordering the reader's fields may break this expectation. A
    // note names the field, with an index for entries of an array.
    EXPECT_THAT(notes, testing::ElementsAre("unknown key \"maxLive\" at the top level",
                                            "unknown key \"scor\" at scoreOverrides[0]",
                                            "unknown key \"$comment\" at ingamePowerUpAmount",
                                            "unknown key \"Vale\" at ingamePowerUpCost[0]",
                                            "unknown key \"amont\" at dailyBonus[0]"));
}

TEST(GameConfiguration, FaultyDocumentsAreRefused) {
    struct Case {
        std::string_view json;
        std::vector<std::string> messages;
    };
    // Each case lists the complete set of messages, so an extra one fails as well. The faults
    // range from a missing or unsuitable $type and a null entry to unknown enum names, values of
    // the wrong kind and a top level that is no object. 3000000000 is refused because a signed
    // 32-bit integer ends at 2147483647.
    const Case cases[] = {
        {R"({"scoreOverrides": [{"type": "Ice", "score": 1}]})",
         {"Field scoreOverrides[0] must name its class with \"$type\"; Lumora.Game.Common.ScoreOverride is "
          "abstract"}},
        {R"({"scoreOverrides": [{"$type": "Lumora.Game.Common.CandyTile"}]})",
         {"Ignoring type specifier; a field/property of type Lumora.Game.Common.ScoreOverride cannot hold an "
          "instance of Lumora.Game.Common.CandyTile"}},
        {R"({"scoreOverrides": [null]})", {"Configuration scoreOverrides[0] is null"}},
        {R"({"scoreOverrides": [{"$type": "Lumora.Game.Common.TileScore", "type": "Ice"}]})",
         {"Cannot find enum name Ice on type Lumora.Game.Common.TileScoreType"}},
        {R"({"ingamePowerUpCost": {"Hammer": 1}})",
         {"Cannot find enum name Hammer on type Lumora.Game.Common.PowerUpType"}},
        {R"({"iapItems": [{"coinIcon": "Huge"}]})",
         {"Cannot find enum name Huge on type Lumora.Game.Common.CoinIcon"}},
        {R"({"defaultZoomLevel": "near"})", {"Field defaultZoomLevel must be a number, found a string"}},
        {R"({"maxLives": 3000000000})",
         {"Field maxLives holds 3000000000, outside the 32-bit integer range"}},
        {R"({"resolutionOverrides": [{"width": "wide"}]})",
         {"Field resolutionOverrides[0].width must be an integer, found a string"}},
        {R"(7)", {"The document must be an object, found a number"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(MessagesOf(c.json), c.messages);
    }
}

TEST(GameConfiguration, CopiesAreDeep) {
    auto original = ReadGameConfiguration(
        R"({"scoreOverrides": [{ "$type": "Lumora.Game.Common.TileScore", "type": "Collectable", "score": 7 }]})");
    GameConfiguration copy = original;
    // The overrides are held through pointers, so a shallow copy would show 99 here. The first
    // check covers the copy constructor, the second copy assignment.
    original.scoreOverrides[0]->score = 99;
    EXPECT_EQ(copy.GetTileScore(TileScoreType::Collectable), 7);
    copy = original;
    EXPECT_EQ(copy.GetTileScore(TileScoreType::Collectable), 99);
}

// Reads from the directory that the build passes in as LUMORA_RESOURCES_DIR, with the document
// size limit as the upper bound for the read.
std::string ResourceFile(std::string_view name) {
    return Engine::ReadFileBounded(std::string(LUMORA_RESOURCES_DIR) + "/" + std::string(name),
                                   MaxDocumentBytes);
}

TEST(GameConfiguration, ShippedConfigurationIsAWorkingSet) {
    const auto config = ReadGameConfiguration(ResourceFile("game_configuration.json"));
    EXPECT_GT(config.numExtraMoves, 0);
    EXPECT_GT(config.numExtraTime, 0);
    EXPECT_GT(config.defaultTileScore, 0);
    EXPECT_GT(config.maxLives, 0);
    // A kind without an override would quietly score the default, so the shipped file has to name
    // the tile kinds 0 to 3 and, further down, the elements 0 to 4.
    for (int i = 0; i < 4; ++i) {
        const auto type = static_cast<TileScoreType>(i);
        EXPECT_TRUE(std::any_of(config.scoreOverrides.begin(), config.scoreOverrides.end(),
                                [type](const auto& entry) { return entry->MatchesTile(type); }))
            << "no override for tile kind " << i;
    }
    for (int i = 0; i < 5; ++i) {
        const auto type = static_cast<ElementType>(i);
        EXPECT_TRUE(std::any_of(config.scoreOverrides.begin(), config.scoreOverrides.end(),
                                [type](const auto& entry) { return entry->MatchesElement(type); }))
            << "no override for element " << i;
    }
    // Has to hold before front() is called, which is undefined on an empty list.
    ASSERT_FALSE(config.resolutionOverrides.empty());
    const auto& first = config.resolutionOverrides.front();
    // Looking up the first override by its own size must lead back to its zoom level.
    EXPECT_FLOAT_EQ(config.GetZoomLevel(first.width, first.height), first.zoomLevel);
}

TEST(GameConfiguration, LoadReadsTheBuiltInResource) {
    // Registered with the shipped text, so that tests after this one see the real configuration.
    const std::string shipped = ResourceFile("game_configuration.json");
    // Has to come before LoadGameConfiguration, which takes no argument and gets its text from the
    // registered resource. The same text is then parsed directly, and three fields are compared as
    // a sample.
    Engine::Resources::RegisterBuiltIn("game_configuration", shipped);
    const auto loaded = LoadGameConfiguration();
    const auto expected = ReadGameConfiguration(shipped);
    EXPECT_EQ(loaded.maxLives, expected.maxLives);
    EXPECT_EQ(loaded.initialCoins, expected.initialCoins);
    EXPECT_EQ(loaded.ingamePowerUpCost, expected.ingamePowerUpCost);
}

} // namespace
} // namespace Lumora::Game::Common
