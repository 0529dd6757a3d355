// The run's string tables: the shipped languages, arguments filled in, a broken table left out with a
// message, the startup locale chosen by the selectors, and the grouped number format of each language.

#include "engine/crash_metadata.h"
#include "engine/localization.h"
#include "engine/log_capture.h"
#include "engine/resources.h"
#include "engine/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Lumora::Engine {
namespace {

// The tables are registered in SetUp, before a test body first asks for the Localization. The
// broken table holds the number 5 where a text belongs.
class LocalizationTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltInResources();
        Resources::RegisterBuiltIn("locales/broken", R"({"code": "xx", "strings": {"a": 5}})");
    }

    // Declared before the runtime, so it is made first and destroyed last, and messages from the
    // runtime's whole life reach it.
    LogCapture log{LogLevel::Info, StderrEcho::Silence};
    Runtime runtime;
};

// Offers the one locale whose code it was given, or null to pass the question to the next
// selector. The counter lets a test see how often it was asked.
class FixedSelector final : public StartupLocaleSelector {
public:
    explicit FixedSelector(std::string code) : code_(std::move(code)) {}
    const Locale* GetStartupLocale(const std::vector<const Locale*>& available) override {
        ++asked;
        for (const Locale* locale : available) {
            if (locale->code == code_) {
                return locale;
            }
        }
        return nullptr;
    }
    int asked = 0;

private:
    std::string code_;
};

TEST_F(LocalizationTest, TheShippedTablesLoadAndABrokenOneIsLeftOutWithAMessage) {
    Localization& localization = Localization::Current();
    std::vector<std::string> codes;
    for (const Locale* locale : localization.AvailableLocales()) {
        codes.push_back(locale->code);
    }
    // The code "xx" is absent: the bad table is dropped as a whole, and its warning names both the
    // table and the faulty key.
    EXPECT_THAT(codes, testing::UnorderedElementsAre("de", "en"));
    EXPECT_TRUE(log.Contains(LogLevel::Warn,
                             "String table \"locales/broken\" cannot be read and is left out: the "
                             "string \"a\" is not a text"));
    // Every key of the English table has its German text.
    const Locale* en = localization.FindLocale("en");
    const Locale* de = localization.FindLocale("de");
    ASSERT_NE(en, nullptr);
    ASSERT_NE(de, nullptr);
    for (const auto& [key, text] : en->strings) {
        EXPECT_TRUE(de->strings.contains(key)) << key;
    }
    // Every English key was found in the German table, so equal sizes mean that German has no
    // extra key either.
    EXPECT_EQ(en->strings.size(), de->strings.size());
}

TEST_F(LocalizationTest, WithoutASelectorEnglishStartsAndStringsTakeTheirArguments) {
    Localization& localization = Localization::Current();
    EXPECT_EQ(localization.SelectedLocale()->code, "en");
    EXPECT_EQ(localization.GetString("loading_level_name", {"12"}), "Level 12");
    int changes = 0;
    (void)localization.SelectedLocaleChanged.Subscribe([&] { ++changes; });
    localization.SetSelectedLocale(localization.FindLocale("de"));
    EXPECT_EQ(changes, 1);
    // The number arrives as finished text. Grouping it is the work of FormatNumber, and GetString
    // only puts it in place.
    EXPECT_EQ(localization.GetString("match3_goalpoup_goalelement_item_points", {"1.500"}), "1.500 Punkte");
    // A missing key comes back as its own text with a warning, so the caller still has something
    // to show.
    EXPECT_EQ(localization.GetString("no_such_key"), "no_such_key");
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "No localised string \"no_such_key\" for the locale \"de\""));
}

// The first selector knows only "fr", which is not available, so its null hands the question to
// the second. Reading the locale twice while each counter stays at 1 shows that the answer is
// kept.
TEST_F(LocalizationTest, TheFirstSelectorWithAnAnswerChoosesTheStartupLocale) {
    FixedSelector none("fr");
    FixedSelector german("de");
    Localization& localization = Localization::Current();
    localization.AddStartupSelector(&none);
    localization.AddStartupSelector(&german);
    EXPECT_EQ(localization.SelectedLocale()->code, "de");
    EXPECT_EQ(localization.SelectedLocale()->code, "de");
    EXPECT_EQ(none.asked, 1) << "asked once, at the first question";
    EXPECT_EQ(german.asked, 1);
}

// The arguments are "3" and "7", so index 2 has none and stays as written. Doubled braces are no
// escape: in "{{0}}" the inner placeholder is filled and the outer pair remains, giving "{3}".
TEST(FormatLocalizedTest, PlaceholdersTakeTheirArgumentsAndEverythingElseStays) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"{0} of {1}", "3 of 7"},   {"{1}{0}{1}", "737"},
        {"{2} stays", "{2} stays"}, {"{x} and {} and {0", "{x} and {} and {0"},
        {"{{0}}", "{3}"},           {"no placeholder", "no placeholder"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(FormatLocalized(text, {"3", "7"}), expected) << text;
    }
}

// Halves round away from zero, as 2.25 to 2.3 and -7.5 to -8 show. Zeros at the end are dropped
// after rounding, so 99.999 becomes 100, and a negative value that rounds to nothing loses its
// sign.
TEST(FormatDecimalTest, AtMostTheFormatsDecimalsAndNoPointForWholeValues) {
    const struct {
        double value;
        const char* format;
        const char* expected;
    } cases[] = {
        {37.5, "0.##", "37.5"},
        {100.0, "0.##", "100"},
        {0.0, "0.##", "0"},
        {12.3456, "0.##", "12.35"},
        {99.999, "0.##", "100"},
        {0.004, "0.##", "0"},
        {-0.004, "0.##", "0"},
        {-2.5, "0.#", "-2.5"},
        {2.25, "0.#", "2.3"},
        {1.10, "0.##", "1.1"},
        {7.5, "0", "8"},
        {-7.5, "0", "-8"},
        {1234567.891, "0.##", "1234567.89"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDecimal(c.value, c.format), c.expected) << c.value << " as " << c.format;
    }
    EXPECT_EQ(FormatDecimal(37.5, "0.##", ","), "37,5") << "the language's separator";
    EXPECT_EQ(FormatDecimal(std::nan(""), "0.##"), "NaN");
    // A format is a single 0, optionally followed by a point and # marks. Refused here are a
    // missing 0, a point with nothing behind it, a 0 among the decimals, the "n0" of FormatNumber
    // and a run of ten marks.
    for (const char* bad : {"", "0.", "#.##", "0.#0", "n0", "0.##########"}) {
        EXPECT_THROW((void)FormatDecimal(1.0, bad), std::invalid_argument) << bad;
    }
}

// The smallest 64-bit value is included because its magnitude does not fit the same type, so code
// that simply negates it would overflow.
TEST(FormatNumberTest, GroupsOfThreeDigitsWithTheLanguagesSeparator) {
    const std::vector<std::tuple<std::int64_t, std::string, std::string>> cases{
        {0, ",", "0"},
        {999, ",", "999"},
        {1000, ",", "1,000"},
        {1234567, ",", "1,234,567"},
        {-12000, ",", "-12,000"},
        {1500, ".", "1.500"},
        {std::numeric_limits<std::int64_t>::min(), ",", "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, separator, expected] : cases) {
        EXPECT_EQ(FormatNumber(value, "n0", separator), expected) << value;
        EXPECT_EQ(FormatNumber(value, "N0", separator), expected) << value;
    }
    // Only whole numbers are offered, so a format asking for decimals throws instead of being
    // rounded down to "n0".
    EXPECT_THROW((void)FormatNumber(5, "n2", ","), std::invalid_argument);
}

// Setting "level" again replaces its value but keeps its place in front of "citybuilder". A key
// never set gives nullopt, not an empty text.
TEST_F(LocalizationTest, CrashMetadataKeepsOnePairPerKeyInFirstOrderPerRun) {
    CrashMetadata& metadata = CrashMetadata::Current();
    metadata.Set("level", "3");
    metadata.Set("citybuilder", "1");
    metadata.Set("level", "4");
    using Pair = std::pair<std::string, std::string>;
    EXPECT_THAT(metadata.Entries(), testing::ElementsAre(Pair{"level", "4"}, Pair{"citybuilder", "1"}));
    EXPECT_EQ(metadata.Get("starting_coins"), std::nullopt);
    // Making a second runtime switches Current to that run's metadata, so the pairs set above are
    // not seen through it.
    Runtime other;
    EXPECT_TRUE(CrashMetadata::Current().Entries().empty()) << "another run keeps its own";
}

} // namespace
} // namespace Lumora::Engine
