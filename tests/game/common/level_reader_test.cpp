/*
 * Feeds JSON level documents to ReadLevel and checks the Level that comes back or the messages of
 * the DocumentError it throws. One valid example document is the base: ExampleWith parses it, lets
 * a lambda alter the JSON and dumps it to text again, so most cases state just their difference
 * from the example. MessagesOf turns a thrown DocumentError into a list of messages, which lets
 * faulty documents be compared in a table. The remaining tests cover the notes on unknown keys,
 * the nesting limit and the entry point that takes already parsed JSON.
 */
#include "game/common/documents/document_error.h"
#include "game/common/level/level_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Lumora::Game::Common {
namespace {

// Later tests change entries by index, so the order here matters: tiles[0] is the candy, tiles[1]
// the crate, tiles[2] the hole, tiles[3] the bomb, goals[0] collects Jelly and goals[1] asks for a
// score. The four tiles fill the 2 by 2 board.
constexpr std::string_view ExampleLevel = R"({
  "id": 12,
  "levelName": "12",
  "width": 2,
  "height": 2,
  "tiles": [
    { "$type": "Lumora.Game.Common.CandyTile", "type": "RandomCandy", "elementType": "Jelly", "Layer": 2, "IsLayered": false },
    { "$type": "Lumora.Game.Common.SpecialBlockTile", "type": "WoodenCrate", "elementType": "None", "Layer": 2, "IsLayered": true },
    { "$type": "Lumora.Game.Common.HoleTile", "elementType": "None", "Layer": 0, "IsLayered": false },
    { "$type": "Lumora.Game.Common.SpecialCandyTile", "type": "ColorBomb", "elementType": "Water", "Layer": 1, "IsLayered": false }
  ],
  "limitType": "Moves",
  "limit": 20,
  "goals": [
    { "$type": "Lumora.Game.Common.CollectElementGoal", "elementType": "Jelly", "amount": 1 },
    { "$type": "Lumora.Game.Common.ReachScoreGoal", "score": 1000 }
  ],
  "availableColors": [ "Blue", "Green", "Red", "Yellow" ],
  "score1": 1000,
  "score2": 2000,
  "score3": 3000,
  "awardSpecialCandies": true,
  "awardedSpecialCandyType": "Striped",
  "collectableChance": 0
})";

// An empty result means the text was read without a fault. Just DocumentError is caught, so an
// exception of another type escapes and fails the calling test instead of passing for a reader's
// message.
std::vector<std::string> MessagesOf(const std::string& text) {
    try {
        ReadLevel(text);
    } catch (const DocumentError& error) {
        return error.messages();
    }
    return {};
}

// The example level with one change made to its JSON form.
std::string ExampleWith(const std::function<void(Json&)>& change) {
    // Parsing afresh on each call keeps one case's change from reaching the next.
    Json document = Json::parse(ExampleLevel);
    change(document);
    return document.dump();
}

TEST(LevelReader, ReadsTheExampleDocument) {
    const Level level = ReadLevel(ExampleLevel);
    EXPECT_EQ(level.id, 12);
    EXPECT_EQ(level.levelName, "12");
    EXPECT_EQ(level.width, 2);
    EXPECT_EQ(level.height, 2);
    EXPECT_EQ(level.limitType, LimitType::Moves);
    EXPECT_EQ(level.limit, 20);
    EXPECT_EQ(level.availableColors,
              (std::vector{CandyColor::Blue, CandyColor::Green, CandyColor::Red, CandyColor::Yellow}));
    EXPECT_EQ(level.score1, 1000);
    EXPECT_EQ(level.score2, 2000);
    EXPECT_EQ(level.score3, 3000);
    EXPECT_TRUE(level.awardSpecialCandies);
    EXPECT_EQ(level.awardedSpecialCandyType, AwardedSpecialCandyType::Striped);
    EXPECT_EQ(level.collectableChance, 0);

    // Stops the test here if the count is off, since the lines below index up to tiles[3].
    ASSERT_EQ(level.tiles.size(), 4u);
    // A cast to a reference throws std::bad_cast when the entry was built as another class, so the
    // cast itself checks what "$type" produced.
    const auto& candy = dynamic_cast<const CandyTile&>(*level.tiles[0]);
    EXPECT_EQ(candy.type, CandyType::RandomCandy);
    EXPECT_EQ(candy.elementType, ElementType::Jelly);
    EXPECT_EQ(candy.Layer, 2);
    EXPECT_TRUE(candy.IsRandomCandy());
    const auto& crate = dynamic_cast<const SpecialBlockTile&>(*level.tiles[1]);
    EXPECT_EQ(crate.type, SpecialBlockType::WoodenCrate);
    EXPECT_TRUE(crate.IsLayered);
    EXPECT_TRUE(level.tiles[2]->IsHole());
    const auto& bomb = dynamic_cast<const SpecialCandyTile&>(*level.tiles[3]);
    EXPECT_EQ(bomb.type, SpecialCandyType::ColorBomb);
    // The bomb's cell holds Water, the element that lies behind the tile.
    EXPECT_FALSE(bomb.ElementInFront());

    ASSERT_EQ(level.goals.size(), 2u);
    EXPECT_EQ(level.goals[0]->ToString(), "Collect 1 Jelly");
    EXPECT_EQ(level.goals[1]->ToString(), "Reach 1000 points");
    // One, from tiles[0]; the Jelly named by the collect goal is not a cell and does not count.
    EXPECT_EQ(level.GetElementsInLevel(ElementType::Jelly), 1);
}

TEST(LevelReader, EntryWithoutTypeIsAPlainCellKeepingItsElement) {
    const Level level = ReadLevel(ExampleWith([](Json& d) {
        // Replaces the hole entry as a whole, so no "$type" is left. The nested braces of string
        // and value pairs build a JSON object, not an array.
        d["tiles"][2] = {{"elementType", "Honey"}, {"Layer", 1}};
    }));
    const LevelTile& tile = *level.tiles[2];
    EXPECT_EQ(tile.Kind(), LevelTileKind::Plain);
    EXPECT_EQ(tile.elementType, ElementType::Honey);
    EXPECT_EQ(tile.Layer, 1);
}

TEST(LevelReader, ColourByNameAndByNumberReadTheSame) {
    // Puts the same colour into a goal, read as CandyColor, and into a tile, read as CandyType, so
    // one call exercises both enumerations.
    const auto withColor = [](Json value) {
        return ReadLevel(ExampleWith([&](Json& d) {
            d["goals"][0] = {
                {"$type", "Lumora.Game.Common.CollectCandyGoal"}, {"candyType", value}, {"amount", 3}};
            // The two enumerations name the colour differently, "Red" and "RedCandy", so the name
            // is translated for the tile. A number goes in unchanged: 4 must give CandyColor::Red
            // in the goal and CandyType::RedCandy in the tile.
            d["tiles"][0]["type"] = value == Json("Red") ? Json("RedCandy") : value;
        }));
    };
    const Level byName = withColor("Red");
    const Level byNumber = withColor(4);
    EXPECT_EQ(dynamic_cast<const CollectCandyGoal&>(*byName.goals[0]).candyType, CandyColor::Red);
    EXPECT_EQ(dynamic_cast<const CollectCandyGoal&>(*byNumber.goals[0]).candyType, CandyColor::Red);
    EXPECT_EQ(dynamic_cast<const CandyTile&>(*byName.tiles[0]).type, CandyType::RedCandy);
    EXPECT_EQ(dynamic_cast<const CandyTile&>(*byNumber.tiles[0]).type, CandyType::RedCandy);
}

TEST(LevelReader, SpecialCandyNumbersFromEighteenUpAreColourBombs) {
    const Level level = ReadLevel(ExampleWith([](Json& d) { d["tiles"][3]["type"] = 25; }));
    // The number is kept as read and compared as an int; PickFromPoolTest shows that a cell
    // holding 25 draws from the colour bomb pool.
    EXPECT_EQ(static_cast<int>(dynamic_cast<const SpecialCandyTile&>(*level.tiles[3]).type), 25);
}

TEST(LevelReader, FaultyDocumentsGiveTheReadersMessages) {
    struct Case {
        std::string name;
        std::string json;
        // Left empty where the wording is not pinned down; the loop then asks for exactly one
        // message, whatever it says.
        std::vector<std::string> messages;
    };
    // Messages give the place of a fault as a path, such as tiles[0].Layer or goals[1]. The width
    // 3000000000 is past 2147483647, the largest signed 32-bit value, and must be refused rather
    // than wrapped. A class name can be known and still be refused, when it is a goal among the
    // tiles or a tile among the goals.
    const Case cases[] = {
        {"unknown enumeration name",
         ExampleWith([](Json& d) { d["tiles"][0]["type"] = "PinkCandy"; }),
         {"Cannot find enum name PinkCandy on type Lumora.Game.Common.CandyType"}},
        {"enumeration of another JSON kind",
         ExampleWith([](Json& d) { d["limitType"] = true; }),
         {"EnumConverter encountered an unknown JSON data type"}},
        {"unknown $type",
         ExampleWith([](Json& d) { d["tiles"][1]["$type"] = "Lumora.Game.Common.MagicTile"; }),
         {"Unable to locate specified type \"Lumora.Game.Common.MagicTile\""}},
        {"$type not a string",
         ExampleWith([](Json& d) {
             // An object with the single member "$type", which the expected message quotes back in
             // full.
             d["tiles"][2] = {{"$type", 3}};
         }),
         {"$type value must be a string (in {\"$type\":3})"}},
        {"goal class in tiles",
         ExampleWith([](Json& d) { d["tiles"][0]["$type"] = "Lumora.Game.Common.ReachScoreGoal"; }),
         {"Ignoring type specifier; a field/property of type Lumora.Game.Common.LevelTile cannot hold an "
          "instance "
          "of Lumora.Game.Common.ReachScoreGoal"}},
        {"tile class in goals",
         ExampleWith([](Json& d) { d["goals"][1]["$type"] = "Lumora.Game.Common.HoleTile"; }),
         {"Ignoring type specifier; a field/property of type Lumora.Game.Common.Goal cannot hold an instance "
          "of "
          "Lumora.Game.Common.HoleTile"}},
        {"goal without $type",
         ExampleWith([](Json& d) { d["goals"][1].erase("$type"); }),
         {"Field goals[1] must name its class with \"$type\"; Lumora.Game.Common.Goal is abstract"}},
        {"abstract goal named",
         ExampleWith([](Json& d) { d["goals"][0]["$type"] = "Lumora.Game.Common.Goal"; }),
         {"Field goals[0] must name its class with \"$type\"; Lumora.Game.Common.Goal is abstract"}},
        {"width as text",
         ExampleWith([](Json& d) { d["width"] = "2"; }),
         {"Field width must be an integer, found a string"}},
        {"width beyond 32 bits",
         ExampleWith([](Json& d) { d["width"] = 3000000000u; }),
         {"Field width holds 3000000000, outside the 32-bit integer range"}},
        {"layer with a fraction",
         ExampleWith([](Json& d) { d["tiles"][0]["Layer"] = 1.5; }),
         {"Field tiles[0].Layer must be a whole number, found 1.5"}},
        {"tiles not a list",
         ExampleWith([](Json& d) {
             d["tiles"] = {{"a", 1}};
         }),
         {"Field tiles must be an array, found an object"}},
        {"tile entry not an object",
         ExampleWith([](Json& d) { d["tiles"][0] = "candy"; }),
         {"Field tiles[0] must be an object, found a string"}},
        {"two faults",
         ExampleWith([](Json& d) {
             // Two separate faults in one document: reading goes on past the first, and both
             // messages arrive in a single DocumentError, the tile's first.
             d["tiles"][0]["elementType"] = "Lava";
             d["awardSpecialCandies"] = "yes";
         }),
         {"Cannot find enum name Lava on type Lumora.Game.Common.ElementType",
          "Field awardSpecialCandies must be true or false, found a string"}},
        {"root not an object", "[]", {"The document must be an object, found an array"}},
        {"huge number", R"({"width": 1e400})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto messages = MessagesOf(c.json);
        // A document read without a fault gives no messages, so it fails this branch too and
        // cannot pass as a refused one.
        if (c.messages.empty()) {
            EXPECT_EQ(messages.size(), 1u);
        } else {
            // Compares the whole list, so an extra message or another order fails as well.
            EXPECT_EQ(messages, c.messages);
        }
    }
}

// Keys the reader does not map are ignored, so a misspelt field goes unread; asked for, they are named.
TEST(LevelReader, UnknownKeysAreIgnoredAndNotedWhereTheyStand) {
    const std::string text = ExampleWith([](Json& d) {
        d["limt"] = 5;
        // "type" is a field of candies and blocks, but tiles[2] is a hole, so whether a key is
        // known depends on the class of its entry.
        d["tiles"][2]["type"] = "Sand";
        d["tiles"][3]["elementTyp"] = "Ice";
        d["goals"][0]["amout"] = 3;
        d["goals"][1]["$id"] = "2";
    });
    std::vector<std::string> notes;
    const Level level = ReadLevel(text, &notes);
    // Still 20 from the example: the 5 under "limt" is not taken for the limit. In the same way
    // tiles[3] keeps Water, not the Ice under the misspelt key.
    EXPECT_EQ(level.limit, 20);
    EXPECT_EQ(level.tiles[3]->elementType, ElementType::Water);
    // Fixes the number and order of the notes too: the top level first, then the tiles, then the
    // goals.
    EXPECT_THAT(notes, testing::ElementsAre(
                           "unknown key \"limt\" at the top level", "unknown key \"type\" at tiles[2]",
                           "unknown key \"elementTyp\" at tiles[3]", "unknown key \"amout\" at goals[0]",
                           "unknown key \"$id\" at goals[1]"));

    std::vector<std::string> none;
    ReadLevel(ExampleLevel, &none);
    EXPECT_THAT(none, testing::IsEmpty()) << "every key of the example is a field, \"$type\" included";
}

TEST(LevelReader, DeepNestingIsRefusedWithAMessage) {
    // The brackets are balanced, so depth is what gets this text refused: 5000 arrays inside the
    // root object, far past the 64 levels allowed.
    const std::string deep = R"({"goals": )" + std::string(5000, '[') + std::string(5000, ']') + "}";
    EXPECT_THAT(MessagesOf(deep),
                testing::ElementsAre("document nests objects and arrays deeper than the 64 levels allowed"));
}

TEST(LevelReader, InlineDocumentIsReadTheSameWay) {
    // Takes parsed JSON instead of text. An array as root raises DocumentError here just as the
    // text "[]" does through ReadLevel.
    const Level level = ReadLevelDocument(Json::parse(ExampleLevel));
    EXPECT_EQ(level.tiles.size(), 4u);
    EXPECT_THROW(ReadLevelDocument(Json::array()), DocumentError);
}

} // namespace
} // namespace Lumora::Game::Common
