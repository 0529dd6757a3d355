/*
 * Checks JSON parsing under limits on size and nesting, and the quoting of text for use in
 * messages. A refusal arrives as one exception type that carries a kind and, for syntax errors, a
 * line and column, so the parser tests collect it through one helper and compare those parts. Some
 * inputs break two rules at once and fix which of them is reported. The quoting tests compare the
 * whole output, with its escapes and its cut.
 */
#include "engine/json_limits.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace Lumora::Engine {
namespace {

using testing::HasSubstr;
using Kind = JsonInputError::Kind;

// Returns the error the parser threw, so that a test can look at its kind, position and text
// together. The default limits leave room for short inputs, which then fail for their content
// alone. Text that parses is recorded as a failure, and a placeholder error is returned so the
// test can go on.
JsonInputError ErrorOf(std::string_view text, size_t maxBytes = 1 << 20, int maxDepth = 64) {
    try {
        ParseJsonBounded(text, maxBytes, maxDepth);
    } catch (const JsonInputError& error) {
        return error;
    }
    ADD_FAILURE() << "accepted: " << text.substr(0, 80);
    return JsonInputError(Kind::Syntax, "accepted");
}

TEST(ParseJsonBoundedTest, ReadsADocumentWithinTheLimits) {
    // The numbers inside the inner arrays are three levels down, exactly the depth allowed.
    const auto document = ParseJsonBounded(R"({"width": 9, "tiles": [[1], [2]], "name": "x"})", 100, 3);
    EXPECT_EQ(document["width"], 9);
    EXPECT_EQ(document["tiles"][1][0], 2);
}

TEST(ParseJsonBoundedTest, RefusesADocumentLargerThanAllowedBeforeReadingIt) {
    // Two brackets around 1000 spaces make 1002 bytes of valid JSON, so size is the only reason to
    // refuse it.
    const std::string text = "[" + std::string(1000, ' ') + "]";
    const auto error = ErrorOf(text, 1000);
    EXPECT_EQ(error.kind(), Kind::TooLarge);
    EXPECT_STREQ(error.what(), "document is 1002 bytes, more than the 1000 allowed");
    // The size limit is inclusive, and an empty array counts as one level.
    EXPECT_NO_THROW(ParseJsonBounded(text, 1002, 1));
}

TEST(ParseJsonBoundedTest, CountsNestingOfObjectsAndArraysAlike) {
    // Array, object and array make three levels. A bare number has none and passes even with a
    // limit of 0.
    EXPECT_NO_THROW(ParseJsonBounded("[{\"a\": [1]}]", 100, 3));
    EXPECT_NO_THROW(ParseJsonBounded("42", 100, 0));
    // Each text is four levels deep, one too many: mixed, objects only and arrays only.
    for (const std::string_view text : {"[{\"a\": [[1]]}]", "{\"a\":{\"b\":{\"c\":{}}}}", "[[[[]]]]"}) {
        const auto error = ErrorOf(text, 100, 3);
        EXPECT_EQ(error.kind(), Kind::TooDeep) << text;
        EXPECT_THAT(error.what(), HasSubstr("deeper than the 3 levels allowed"));
    }
}

TEST(ParseJsonBoundedTest, StopsAHundredThousandDeepDocument) {
    // This is 200000 bytes, well within the size limit, so it is the depth that stops it. A parser
    // that recursed without a limit could run out of stack here.
    const std::string arrays = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(ErrorOf(arrays, 1 << 20, 64).kind(), Kind::TooDeep);
    std::string objects;
    for (int i = 0; i < 100000; ++i) {
        objects += "{\"a\":";
    }
    objects += "1" + std::string(100000, '}');
    EXPECT_EQ(ErrorOf(objects, 1 << 20, 64).kind(), Kind::TooDeep);
    // Unterminated, too: the depth limit comes before the end of input.
    EXPECT_EQ(ErrorOf(std::string(100000, '['), 1 << 20, 64).kind(), Kind::TooDeep);
}

TEST(ParseJsonBoundedTest, NumbersNoDoubleHoldsAreRefusedByName) {
    // The largest double is about 1.8e308, so each of these overflows, whether negative or nested.
    for (const std::string_view text : {"1e400", "[-1e400]", "{\"a\": 123e99999}"}) {
        const auto error = ErrorOf(text);
        EXPECT_EQ(error.kind(), Kind::NumberOutOfRange) << text;
        EXPECT_THAT(error.what(), HasSubstr("number out of range")) << text;
    }
    // Integers beyond 64 bits still read, as doubles; readers range-check them.
    EXPECT_TRUE(ParseJsonBounded("123456789012345678901234567890", 100, 1).is_number_float());
}

// A malformed text with the position, counted from 1, at which its error must be reported.
struct SyntaxCase {
    std::string_view text;
    size_t line;
    size_t column;
};

TEST(ParseJsonBoundedTest, SyntaxErrorsNameLineColumnAndByte) {
    const SyntaxCase cases[] = {
        {"{\"width\": 9,", 1, 13},            // truncated: the end of input, just past the comma
        {"{\n  \"a\": 1,\n  \"b\": }", 3, 8}, // value missing on the third line
        {"", 1, 1},                           // nothing at all
        {"[1, 2] x", 1, 8},                   // text after the document
        {"{\"a\": tru}", 1, 10},              // broken literal
    };
    // The column names the character that could not be accepted: in the broken literal it is the
    // closing brace at 10, where tru fails to go on to true.
    for (const auto& [text, line, column] : cases) {
        const auto error = ErrorOf(text);
        EXPECT_EQ(error.kind(), Kind::Syntax) << text;
        EXPECT_EQ(error.line(), line) << text;
        EXPECT_EQ(error.column(), column) << text;
        EXPECT_THAT(error.what(), HasSubstr(fmt::format("line {}, column {}", line, column))) << error.what();
        // The prefix the JSON library puts before its own messages must not reach the reader.
        EXPECT_THAT(error.what(), testing::Not(HasSubstr("json.exception"))) << error.what();
    }
}

TEST(ParseJsonBoundedTest, SyntaxMessagesDoNotRepeatLongOrControlTextFromTheDocument) {
    // JSON forbids a raw control byte inside a string. A message that echoed the last token read
    // would carry all 5000 letters and that byte.
    const std::string text = "[\"" + std::string(5000, 'x') + "\x01";
    const auto error = ErrorOf(text);
    EXPECT_EQ(error.kind(), Kind::Syntax);
    EXPECT_LT(std::string_view(error.what()).size(), 600u);
    EXPECT_EQ(std::string_view(error.what()).find('\x01'), std::string_view::npos);
}

TEST(ParseJsonBoundedTest, InvalidUtf8IsASyntaxError) {
    // C3 opens a two-byte sequence, but 28 is not a continuation byte.
    EXPECT_EQ(ErrorOf("[\"\xC3\x28\"]").kind(), Kind::Syntax);
}

TEST(QuoteForMessageTest, QuotesAndEscapes) {
    // Some literals are split because a hex escape takes in every hex digit after it: \x9B
    // directly followed by 2J would read as \x9B2. The text with a zero byte is given its length,
    // since it would otherwise end at that byte.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Levels/1", "\"Levels/1\""},
        {"", "\"\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {"say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
        {std::string_view("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x1b[31mred", "\"\\u001B[31mred\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""}, // valid UTF-8 stays
        {"bad\xFF", "\"bad\\xFF\""},        // invalid bytes are shown as such
        {"\xC2\x9B"
         "2J",
         "\"\\u009B2J\""},                    // a C1 control introducer
        {"cut\xE2\x82", "\"cut\\xE2\\x82\""}, // a sequence cut short
        // Bidirectional embeddings, overrides and isolates would reorder the rest of the line.
        {"a\xE2\x80\xAA"
         "b\xE2\x80\xAE"
         "c",
         "\"a\\u202Ab\\u202Ec\""},
        {"\xE2\x81\xA6"
         "x\xE2\x81\xA9",
         "\"\\u2066x\\u2069\""},
        {"\xE2\x80\xAF"
         "\xE2\x81\xB0",
         "\"\xE2\x80\xAF\xE2\x81\xB0\""}, // U+202F, U+2070 stay
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(QuoteForMessage(text), expected);
    }
}

TEST(QuoteForMessageTest, QuotesAtMostTwoHundredCharacters) {
    // Exactly 200 characters are quoted whole. With one more the text is cut, and the dots go
    // after the closing quote to mark it.
    EXPECT_EQ(QuoteForMessage(std::string(200, 'a')), "\"" + std::string(200, 'a') + "\"");
    EXPECT_EQ(QuoteForMessage(std::string(201, 'a')), "\"" + std::string(200, 'a') + "\"...");
    // Characters, not bytes: a two-byte letter counts once and is never split.
    std::string accents;
    for (int i = 0; i < 300; ++i) {
        accents += "\xC3\xA9";
    }
    // The 200 letters kept are 400 bytes, which is where the expected text is cut.
    const std::string quoted = QuoteForMessage(accents);
    EXPECT_EQ(quoted, "\"" + accents.substr(0, 400) + "\"...");
    // An escape counts as the one character it stands for.
    EXPECT_EQ(
        QuoteForMessage(std::string(300, '\n')), "\"" + [] {
            std::string escaped;
            // 200 line breaks become 400 characters of output, so the limit counts input, not what
            // is written.
            for (int i = 0; i < 200; ++i) {
                escaped += "\\n";
            }
            return escaped;
        }() + "\"...");
}

} // namespace
} // namespace Lumora::Engine
