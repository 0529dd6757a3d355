/*
 * Checks how log lines travel from the Log calls to the captures alive at that moment and to
 * stderr. A capture collects lines from its own level upwards and, while it lives, may also keep
 * stderr quiet. Captures can overlap, so the tests cover nesting, ending out of order and several
 * silencers at once. The tests on printed output redirect stderr first and read it back after the
 * last line is logged.
 */
#include "engine/log.h"
#include "engine/log_capture.h"

#include <gtest/gtest.h>

namespace Lumora::Engine {
namespace {

// Numbered and plain placeholders are both filled. Contains looks for a part of a line, and when a
// level is given the line must have exactly that level, so the error text is not found under Info.
TEST(LogCaptureTest, CollectsLinesInOrderWithTheirLevels) {
    LogCapture capture(LogLevel::Info, StderrEcho::Silence);
    Log::Info("Clip {0} wasn't found", "CandyMatch");
    Log::Warn("no object pool for element {}", 3);
    Log::Error("Invalid tile index {} at DestroyElements", -1);
    const std::vector<LogLine> expected{{LogLevel::Info, "Clip CandyMatch wasn't found"},
                                        {LogLevel::Warn, "no object pool for element 3"},
                                        {LogLevel::Error, "Invalid tile index -1 at DestroyElements"}};
    EXPECT_EQ(capture.Lines(), expected);
    EXPECT_TRUE(capture.Contains("pool for element"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Invalid tile index"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "Invalid tile index"));
    EXPECT_FALSE(capture.Contains("not logged"));
}

TEST(LogCaptureTest, KeepsOnlyLinesAtOrAboveItsLevel) {
    struct Case {
        LogLevel minLevel;
        size_t lines;
    };
    // One line is logged per level, so each step up in the minimum loses one: 4, 3, 2, 1.
    for (const auto [minLevel, lines] : {Case{LogLevel::Debug, 4}, Case{LogLevel::Info, 3},
                                         Case{LogLevel::Warn, 2}, Case{LogLevel::Error, 1}}) {
        LogCapture capture(minLevel, StderrEcho::Silence);
        Log::Debug("d");
        Log::Info("i");
        Log::Warn("w");
        Log::Error("e");
        EXPECT_EQ(capture.Lines().size(), lines) << LogLevelName(minLevel);
    }
}

// Enabled depends on the captures alive at the moment. The inner one turns debug lines on for its
// scope, and its end must turn them off again although the outer one lives on.
TEST(LogCaptureTest, DebugLinesAreNotFormattedWhenNobodyWantsThem) {
    LogCapture capture(LogLevel::Info, StderrEcho::Silence);
    EXPECT_FALSE(Log::Enabled(LogLevel::Debug));
    EXPECT_TRUE(Log::Enabled(LogLevel::Info));
    {
        LogCapture debug(LogLevel::Debug, StderrEcho::Silence);
        EXPECT_TRUE(Log::Enabled(LogLevel::Debug));
    }
    EXPECT_FALSE(Log::Enabled(LogLevel::Debug));
}

TEST(LogCaptureTest, TakeReturnsTheLinesAndStartsAfresh) {
    LogCapture capture(LogLevel::Info, StderrEcho::Silence);
    Log::Info("first");
    // Taking the lines empties the capture without ending it, so the next line logged is the first
    // of a new list.
    const auto taken = capture.Take();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].text, "first");
    EXPECT_TRUE(capture.Lines().empty());
    Log::Info("second");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "second");
}

// A line goes to each living capture, not just the newest. The outer one therefore ends with three
// lines, "during" included, while the inner one has a single line.
TEST(LogCaptureTest, NestedCapturesEachSeeTheLinesOfTheirOwnLifetime) {
    LogCapture outer(LogLevel::Info, StderrEcho::Silence);
    Log::Info("before");
    {
        LogCapture inner(LogLevel::Info, StderrEcho::Silence);
        Log::Info("during");
        ASSERT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].text, "during");
    }
    Log::Info("after");
    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[2].text, "after");
}

TEST(LogCaptureTest, CapturesMayEndInAnyOrder) {
    // Held by pointer because local variables always end in reverse order, and here the older
    // capture has to end first.
    auto first = std::make_unique<LogCapture>(LogLevel::Info, StderrEcho::Silence);
    auto second = std::make_unique<LogCapture>(LogLevel::Info, StderrEcho::Silence);
    first.reset();
    Log::Warn("still captured");
    EXPECT_TRUE(second->Contains("still captured"));
}

// The braces are part of the argument. Formatting the finished text a second time would try to
// fill them.
TEST(LogCaptureTest, LinesWithBracesArePrintedAsWritten) {
    LogCapture capture(LogLevel::Info, StderrEcho::Silence);
    Log::Info("{}", "a {0} b {} c");
    EXPECT_EQ(capture.Lines().at(0).text, "a {0} b {} c");
}

TEST(LogCaptureTest, SilencingKeepsStderrQuietUntilTheLastSilencerEnds) {
    // Redirects stderr for the process until GetCapturedStderr ends the redirection and returns
    // the text.
    testing::internal::CaptureStderr();
    {
        LogCapture silent(LogLevel::Info, StderrEcho::Silence);
        { LogCapture nestedSilent(LogLevel::Info, StderrEcho::Silence); }
        // The nested silencer has already ended, yet the first still lives, so stderr must stay
        // quiet. A simple on and off flag would print this line.
        Log::Warn("hidden line");
        // Keep asks for no silence of its own, but it does not lift the silence of another
        // capture.
        LogCapture echoing(LogLevel::Info, StderrEcho::Keep);
        Log::Warn("hidden too");
    }
    Log::Warn("shown line");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("hidden"), std::string::npos) << printed;
    EXPECT_NE(printed.find("[warning] shown line"), std::string::npos) << printed;
}

TEST(LogTest, ALineHandedBackByASilencingCaptureIsPrintedAsTheLoggerPrintsIt) {
    // The stderr level outlasts a test, so it is saved here and put back for the tests that run
    // later in the same process.
    const LogLevel previous = Log::StderrLevel();
    Log::SetStderrLevel(LogLevel::Warn);
    testing::internal::CaptureStderr();
    {
        LogCapture silent(LogLevel::Info, StderrEcho::Silence);
        Log::Warn("kept aside");
        // Goes straight to stderr, past the capture and its silence, and the braces stay because
        // the text is not formatted. The stderr level still applies, which drops the Info line
        // below.
        Log::WriteToStderr(LogLevel::Warn, "handed back {0}");
        Log::WriteToStderr(LogLevel::Info, "below the stderr level");
        EXPECT_EQ(silent.Lines().size(), 1u) << "the handed-back line is not captured again";
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    Log::SetStderrLevel(previous);
    // Comparing the whole output also proves that "kept aside" was never printed.
    EXPECT_EQ(printed, "[warning] handed back {0}\n");
}

// With the level at Error the warning is dropped and the error gets through. No capture is alive
// here, so the level alone decides.
TEST(LogTest, StderrLevelDecidesWhatIsPrinted) {
    const LogLevel previous = Log::StderrLevel();
    Log::SetStderrLevel(LogLevel::Error);
    testing::internal::CaptureStderr();
    Log::Warn("quiet warning");
    Log::Error("loud error");
    const std::string printed = testing::internal::GetCapturedStderr();
    Log::SetStderrLevel(previous);
    EXPECT_EQ(printed.find("quiet warning"), std::string::npos) << printed;
    EXPECT_NE(printed.find("[error] loud error"), std::string::npos) << printed;
}

} // namespace
} // namespace Lumora::Engine
