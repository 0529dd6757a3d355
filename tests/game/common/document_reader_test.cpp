/*
 * Feeds small JSON texts to a DocumentReader and checks both the record it fills and the messages
 * it gathers. Sample and Entry are plain records made readable by their DocumentRecord
 * specializations, whose Map functions tie each key to a field. Most tests go through ReadSample,
 * which parses, fills a fresh Sample if parsing gave a document, and returns the record with the
 * messages. The tests that need notes or the raised error drive a reader themselves. Because the
 * records start from distinctive defaults, a field that was left alone can be told from one that
 * was read.
 */
#include "game/common/documents/document_error.h"
#include "game/common/documents/document_reader.h"
#include "game/common/documents/internal/document_types.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Lumora::Game::Common {
namespace {

// These member defaults are what a list entry starts from when the document leaves one of its
// fields out.
struct Entry {
    DailyBonusType type = DailyBonusType::Coins1;
    std::int32_t amount = 0;
};

// A small record holding one field of every shape the mapper knows.
struct Sample {
    // A non-zero default, so that a skipped field shows as 7 and not as a value that was merely
    // zeroed.
    std::int32_t number = 7;
    float ratio = 0.5f;
    bool flag = false;
    std::string text = "default";
    HandleStrategy strategy = HandleStrategy::IsCascadeMatch;
    // Starts empty, so whatever the document lists has to be added rather than written over a
    // default.
    std::vector<CandyColor> colors;
    // Three entries with different types and amounts, which lets a test see exactly which
    // positions were replaced.
    std::vector<Entry> entries{
        {DailyBonusType::Coins1, 10}, {DailyBonusType::Coins2, 20}, {DailyBonusType::Coins3, 30}};
    std::unordered_map<PowerUpType, std::int32_t> costs{{PowerUpType::OneTile, 100},
                                                        {PowerUpType::Cross, 100}};
};

} // namespace

// An explicit specialization must sit in a namespace that encloses the template, so the unnamed
// namespace is closed here and reopened after the two mappings. Both must also come before the
// first code that reads these types.
template <> struct DocumentRecord<Entry> {
    static constexpr std::string_view Name = "Lumora.Game.Common.DailyBonusItem";
    static void Map(FieldMap& fields, Entry& entry) { fields("type", entry.type)("amount", entry.amount); }
};

template <> struct DocumentRecord<Sample> {
    // The name that a root "$type" is compared with. The same name in the document is accepted;
    // another known type gives a message quoting both names.
    static constexpr std::string_view Name = "Lumora.Game.Common.GameConfiguration";
    static void Map(FieldMap& fields, Sample& sample) {
        // The strings are the exact keys looked up and also the path shown in messages, as in
        // "Field entries[0].amount". Renaming one changes both the accepted documents and the
        // expected texts below.
        fields("number", sample.number)("ratio", sample.ratio)("flag", sample.flag)("text", sample.text);
        fields("strategy", sample.strategy)("colors", sample.colors)("entries", sample.entries)("costs",
                                                                                                sample.costs);
    }
};

namespace {

struct ReadResult {
    Sample sample;
    std::vector<std::string> messages;
};

// Messages from parsing and from filling the record end up in the same list, so a caller can't
// tell the stage from the result alone. They are copied out because the reader ends with this
// function.
ReadResult ReadSample(std::string_view text) {
    ReadResult result;
    DocumentReader reader(GameDocumentTypes());
    // Without a parsed document there is nothing to walk, and the sample is returned with its
    // defaults.
    if (const auto document = reader.Parse(text)) {
        reader.ReadRoot(*document, result.sample);
    }
    result.messages = reader.Messages();
    return result;
}

TEST(DocumentReader, FieldsMissingFromTheDocumentKeepTheirValues) {
    // The reader isn't asked for notes here, so the three keys that no field takes leave the
    // message list empty.
    const auto result = ReadSample(R"({"flag": true, "unknown": 5, "Number": 9, "$id": "1"})");
    EXPECT_THAT(result.messages, testing::IsEmpty());
    EXPECT_TRUE(result.sample.flag);
    EXPECT_EQ(result.sample.number, 7) << "keys are matched with their case";
    EXPECT_EQ(result.sample.text, "default");
}

TEST(DocumentReader, NullStringReadsAsEmpty) {
    // Null is accepted for a string and overwrites "default" with "". For an integer it is a
    // fault, as the table of faults below shows.
    const auto result = ReadSample(R"({"text": null})");
    EXPECT_THAT(result.messages, testing::IsEmpty());
    EXPECT_EQ(result.sample.text, "");
}

TEST(DocumentReader, WholeNumbersWrittenAsFractionsAreIntegers) {
    // The value decides, not the spelling: 3.0 has no fraction and fits an integer field, while
    // 2.5 is refused in the table of faults.
    const auto result = ReadSample(R"({"number": 3.0, "ratio": 2})");
    EXPECT_THAT(result.messages, testing::IsEmpty());
    EXPECT_EQ(result.sample.number, 3);
    EXPECT_FLOAT_EQ(result.sample.ratio, 2.0f);
}

TEST(DocumentReader, EnumerationNamesCombineBitwise) {
    struct Case {
        std::string_view json;
        HandleStrategy expected;
    };
    // Names split at commas, with or without a space, are combined with a bitwise or. The two
    // names together give the same member as the number 3.
    const Case cases[] = {
        {R"({"strategy": "IsPlayerMatch, CanExpandSand"})", HandleStrategy::IsPlayerMatchThatCanExpandSand},
        {R"({"strategy": "IsPlayerMatch,CanExpandSand"})", HandleStrategy::IsPlayerMatchThatCanExpandSand},
        {R"({"strategy": "CanExpandSand"})", HandleStrategy::CanExpandSand},
        {R"({"strategy": 3})", HandleStrategy::IsPlayerMatchThatCanExpandSand},
        {R"({"strategy": 0})", HandleStrategy::IsCascadeMatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto result = ReadSample(c.json);
        EXPECT_THAT(result.messages, testing::IsEmpty());
        EXPECT_EQ(result.sample.strategy, c.expected);
    }
}

TEST(DocumentReader, MapReadsEitherFormAndKeepsOtherDefaults) {
    // The same map as an object and as a list of pairs. In the pair form a key may also be a
    // number: 2 stands for Switch.
    const std::string_view forms[] = {
        R"({"costs": {"Cross": 250, "Switch": 80}})",
        R"({"costs": [{"Key": "Cross", "Value": 250}, {"Key": 2, "Value": 80}]})",
    };
    for (const auto form : forms) {
        SCOPED_TRACE(form);
        const auto result = ReadSample(form);
        EXPECT_THAT(result.messages, testing::IsEmpty());
        // OneTile is absent from the document and stays at 100, Cross goes from 100 to 250, and
        // Switch is added with 80.
        const std::unordered_map<PowerUpType, std::int32_t> expected{
            {PowerUpType::OneTile, 100}, {PowerUpType::Cross, 250}, {PowerUpType::Switch, 80}};
        EXPECT_EQ(result.sample.costs, expected);
    }
}

TEST(DocumentReader, ListEntriesReplaceDefaultsByPosition) {
    // Two entries meet three defaults: positions 0 and 1 are rebuilt from the document, and
    // position 2 keeps Coins3 with 30.
    const auto result = ReadSample(R"({"entries": [{"type": "Lives", "amount": 1}, {"amount": 99}]})");
    EXPECT_THAT(result.messages, testing::IsEmpty());
    // Has to stop the test on failure, since the lines below index up to entry 2.
    ASSERT_EQ(result.sample.entries.size(), 3u);
    EXPECT_EQ(result.sample.entries[0].type, DailyBonusType::Lives);
    EXPECT_EQ(result.sample.entries[0].amount, 1);
    EXPECT_EQ(result.sample.entries[1].type, DailyBonusType::Coins1)
        << "a field the entry leaves out takes the entry's own default, not the replaced entry's value";
    EXPECT_EQ(result.sample.entries[1].amount, 99);
    EXPECT_EQ(result.sample.entries[2].type, DailyBonusType::Coins3);
    EXPECT_EQ(result.sample.entries[2].amount, 30);
}

TEST(DocumentReader, ListLongerThanItsDefaultsGrows) {
    // Names and numbers may be mixed in one list; 0 reads as Blue.
    const auto result = ReadSample(R"({"colors": ["Red", 0, "Yellow"]})");
    EXPECT_THAT(result.messages, testing::IsEmpty());
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(result.sample.colors, (std::vector{CandyColor::Red, CandyColor::Blue, CandyColor::Yellow}));
}

TEST(DocumentReader, KeysThatNoFieldTakesAreNotedWithTheirPlaceWithoutFailingTheRead) {
    // Uses its own reader because ReadSample doesn't turn notes on.
    DocumentReader reader(GameDocumentTypes());
    reader.CollectNotes();
    Sample sample;
    // The "$type" matches the record's name, so it is consumed without a note, while "$id" is
    // noted like an ordinary unknown key.
    const auto document = reader.Parse(R"({
        "flag": true, "unknown": 5, "Number": 9, "$id": "1", "$type": "Lumora.Game.Common.GameConfiguration",
        "entries": [{"type": "Lives"}, {"amont": 3, "amount": 4}],
        "costs": [{"Key": "Cross", "Value": 250, "Vale": 1}]
    })");
    ASSERT_TRUE(document);
    reader.ReadRoot(*document, sample);
    EXPECT_FALSE(reader.Failed());
    EXPECT_TRUE(sample.flag);
    // A misspelt key doesn't disturb its neighbours: "amount" in the same entry is still read.
    EXPECT_EQ(sample.entries[1].amount, 4);
    // The top-level keys come out sorted by character code ($, N, u), not in document order, and
    // before those of nested objects.
    EXPECT_THAT(reader.Notes(), testing::ElementsAre("unknown key \"$id\" at the top level",
                                                     "unknown key \"Number\" at the top level",
                                                     "unknown key \"unknown\" at the top level",
                                                     "unknown key \"amont\" at entries[1]",
                                                     "unknown key \"Vale\" at costs[0]"));
}

TEST(DocumentReader, NotedKeysAreQuotedSafelyAndTheirNumberIsBounded) {
    DocumentReader reader(GameDocumentTypes());
    reader.CollectNotes();
    Sample sample;
    // The key holds U+202E, written as a JSON escape.
    std::string json = R"({"a\u202eb": 1)";
    // Adds k000 to k149, which with the escaped key makes 151 unknown keys.
    for (int i = 0; i < 150; ++i) {
        json += fmt::format(", \"k{:03}\": 0", i);
    }
    json += "}";
    reader.ReadRoot(*reader.Parse(json), sample);
    const auto notes = reader.Notes();
    // The kept notes are followed by one closing line with the count: 151 keys less the 51 left
    // out means 100 are kept, 101 lines in all.
    ASSERT_EQ(notes.size(), MaxDocumentMessages + 1);
    // The direction-changing character is written back as a visible escape, so it can't reorder
    // the text of the message when shown.
    EXPECT_EQ(notes.front(), "unknown key \"a\\u202Eb\" at the top level");
    EXPECT_EQ(notes.back(), "51 more notes left out");
}

TEST(DocumentReader, FaultsGiveMessagesNamingTheField) {
    struct Case {
        std::string_view json;
        std::string message;
    };
    // Each document holds a single fault. The integer cases sit around the limits of 32 bits:
    // -2147483649 is one below the smallest value, and 1e20 is whole but far too large. "Orange,
    // Yellow" names two real members, yet their bits combine to 7, which is none. Enumerations are
    // stricter than integers: 1.0 is refused although an integer field takes 3.0.
    const Case cases[] = {
        {R"({"number": "3"})", "Field number must be an integer, found a string"},
        {R"({"number": null})", "Field number must be an integer, found null"},
        {R"({"number": 2.5})", "Field number must be a whole number, found 2.5"},
        {R"({"number": 3000000000})", "Field number holds 3000000000, outside the 32-bit integer range"},
        {R"({"number": -2147483649})", "Field number holds -2147483649, outside the 32-bit integer range"},
        {R"({"number": 1e20})", "Field number holds 1e+20, outside the 32-bit integer range"},
        {R"({"ratio": 1e300})", "Field ratio holds 1e+300, outside the 32-bit float range"},
        {R"({"ratio": "x"})", "Field ratio must be a number, found a string"},
        {R"({"flag": 1})", "Field flag must be true or false, found a number"},
        {R"({"text": []})", "Field text must be a string, found an array"},
        {R"({"colors": {}})", "Field colors must be an array, found an object"},
        {R"({"colors": ["Pink"]})", "Cannot find enum name Pink on type Lumora.Game.Common.CandyColor"},
        {R"({"colors": ["red"]})", "Cannot find enum name red on type Lumora.Game.Common.CandyColor"},
        {R"({"colors": [""]})", "Cannot find enum name \"\" on type Lumora.Game.Common.CandyColor"},
        {R"({"colors": ["Re\nd"]})",
         "Cannot find enum name \"Re\\nd\" on type Lumora.Game.Common.CandyColor"},
        {R"({"colors": [9]})",
         "Field colors[0] holds 9, which is no member of Lumora.Game.Common.CandyColor"},
        {R"({"colors": [-1]})",
         "Field colors[0] holds -1, which is no member of Lumora.Game.Common.CandyColor"},
        {R"({"colors": ["Orange, Yellow"]})",
         "Field colors[0] holds 7, which is no member of Lumora.Game.Common.CandyColor"},
        {R"({"colors": [true]})", "EnumConverter encountered an unknown JSON data type"},
        {R"({"colors": [1.0]})", "EnumConverter encountered an unknown JSON data type"},
        {R"({"colors": [null]})", "EnumConverter encountered an unknown JSON data type"},
        {R"({"colors": [{}]})", "EnumConverter encountered an unknown JSON data type"},
        {R"({"costs": 5})",
         "Field costs must be an object or an array of {\"Key\", \"Value\"} objects, found a number"},
        {R"({"costs": {"Hammer": 5}})",
         "Cannot find enum name Hammer on type Lumora.Game.Common.PowerUpType"},
        {R"({"costs": [{"Key": "Cross"}]})", "Field costs[0] must hold both \"Key\" and \"Value\""},
        {R"({"costs": [7]})", "Field costs[0] must be an object, found a number"},
        {R"({"costs": {"Cross": "many"}})", "Field costs.Cross must be an integer, found a string"},
        {R"({"entries": [5]})", "Field entries[0] must be an object, found a number"},
        {R"({"entries": [{"amount": true}]})", "Field entries[0].amount must be an integer, found a boolean"},
        {R"({"$type": "Lumora.Game.Common.Level"})", "Ignoring type specifier; a field/property of type "
                                                     "Lumora.Game.Common.GameConfiguration cannot hold an "
                                                     "instance of Lumora.Game.Common.Level"},
        {R"({"$type": "Nowhere.Thing"})", "Unable to locate specified type \"Nowhere.Thing\""},
        {R"({"$type": 1})", "$type value must be a string (in {\"$type\":1})"},
        {R"([1, 2])", "The document must be an object, found an array"},
        {R"("text")", "The document must be an object, found a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Matches the complete list, so a second message caused by the same fault would fail the
        // case too.
        EXPECT_THAT(ReadSample(c.json).messages, testing::ElementsAre(c.message));
    }
}

TEST(DocumentReader, EveryFaultIsReported) {
    // Reading goes on after a fault, both to the next field and to the next entry of the same
    // list.
    const auto result = ReadSample(R"({"number": "x", "flag": 2, "colors": ["Pink", "Teal"]})");
    EXPECT_THAT(result.messages,
                testing::ElementsAre("Field number must be an integer, found a string",
                                     "Field flag must be true or false, found a number",
                                     "Cannot find enum name Pink on type Lumora.Game.Common.CandyColor",
                                     "Cannot find enum name Teal on type Lumora.Game.Common.CandyColor"));
}

TEST(DocumentReader, ManyFaultsAreCutWithACount) {
    std::string json = R"({"colors": [)";
    // Builds 150 entries that each fail; 100 messages are kept and the last line counts the other
    // 50.
    for (int i = 0; i < 150; ++i) {
        json += i == 0 ? "\"Pink\"" : ", \"Pink\"";
    }
    json += "]}";
    const auto messages = ReadSample(json).messages;
    ASSERT_EQ(messages.size(), MaxDocumentMessages + 1);
    EXPECT_EQ(messages.back(), "50 more messages left out");
}

TEST(DocumentReader, QuotedEntryIsCutForTheMessage) {
    const std::string longText(1000, 'a');
    // A "$type" that isn't a string makes the message quote the whole object, here over 1000
    // characters long. The quotation is rewritten without spaces, then cut and ended with dots.
    const auto messages = ReadSample(R"({"$type": 1, "text": ")" + longText + "\"}").messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0],
                testing::StartsWith("$type value must be a string (in {\"$type\":1,\"text\":\"aaa"));
    EXPECT_THAT(messages[0], testing::EndsWith("...)"));
    EXPECT_LT(messages[0].size(), 260u);
}

TEST(DocumentReader, HostileDocumentsGiveMessagesNotCrashes) {
    struct Case {
        std::string name;
        std::string json;
        std::string messageStart;
    };
    // These faults concern the whole document, so each gives one message. 1e400 is too large even
    // for a double and stops the parse, unlike 1e300 in the table above, which merely doesn't fit
    // the float field. The oversized text adds 12 characters of JSON around 4194304 letters, hence
    // 4194316 bytes.
    const Case cases[] = {
        {"deep nesting", R"({"colors": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "document nests objects and arrays deeper than the 64 levels allowed"},
        {"huge number", R"({"ratio": 1e400})", "document holds a number out of range"},
        {"not JSON", R"({"number": )", "invalid JSON at line 1"},
        {"too large", R"({"text": ")" + std::string(MaxDocumentBytes, 'x') + "\"}",
         "document is 4194316 bytes, more than the 4194304 allowed"},
        {"empty", "", "invalid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto messages = ReadSample(c.json).messages;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_THAT(messages[0], testing::StartsWith(c.messageStart));
    }
}

TEST(DocumentReader, ThrowIfFailedCarriesEveryMessage) {
    DocumentReader reader(GameDocumentTypes());
    reader.Fail("first");
    // A warning alongside a failure travels in the same error, in the order the two were recorded.
    reader.Warn("second");
    try {
        reader.ThrowIfFailed();
        // Reached when nothing was thrown; without it the test would pass silently in that case.
        FAIL() << "no error raised";
    } catch (const DocumentError& error) {
        EXPECT_THAT(error.messages(), testing::ElementsAre("first", "second"));
        EXPECT_STREQ(error.what(), "first\nsecond");
    }
}

} // namespace
} // namespace Lumora::Game::Common
