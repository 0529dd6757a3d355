// Crash reports of `lumora script`, read from the data directory after the real binary has died.

#include "app/lumora_process.h"
#include "engine/temp_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lumora::Engine::Testing::TempDirectory;
using Lumora::Testing::RunLumora;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::SizeIs;

// Runs the real binary on a fresh temporary data directory and checks what it leaves in
// crash_reports: one report after an abort, none after a run that ends well, and a refused run
// when the folder cannot be made. JSON commands go in through the options' input, and RunLumora
// hands back the exit status and the captured output. The reports are listed only after that call,
// once the process has ended.
std::vector<std::filesystem::path> Reports(const std::filesystem::path& dataDirectory) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an end iterator instead of
    // an exception, so a missing folder counts as no reports.
    for (const auto& entry : std::filesystem::directory_iterator(dataDirectory / "crash_reports", error)) {
        found.push_back(entry.path());
    }
    return found;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Lumora::Testing::LumoraRunOptions LoadLevel() {
    Lumora::Testing::LumoraRunOptions options;
    // Inside the raw string \n would be a backslash and an n, so the line end that closes the
    // command is a separate ordinary literal.
    options.input = R"({"cmd":"load","level":"Levels/2","seed":3})"
                    "\n";
    return options;
}

TEST(ScriptCrashReportTest, AnAbortedRunLeavesAReportWithItsReasonAndBacktrace) {
    TempDirectory data;
    const auto run =
        RunLumora({"script", "--data-dir", data.Path().string(), "--test-forced-abort"}, LoadLevel());
    // A run killed by a signal is expected in the shell's form, 128 plus the signal number: 134
    // for SIGABRT, which is 6.
    EXPECT_EQ(run.status, 128 + SIGABRT) << run.err;
    EXPECT_THAT(run.out, HasSubstr("\"ok\":true")) << "the scenario ran before the abort";
    const auto reports = Reports(data.Path());
    // This has to be an ASSERT: front() on an empty vector is undefined.
    ASSERT_THAT(reports, SizeIs(1));
    const std::string report = ReadAll(reports.front());
    EXPECT_THAT(report,
                HasSubstr("Lumora crash report\nsignal: 6 SIGABRT\nforced abort: --test-forced-abort\n"));
    const std::size_t backtrace = report.find("backtrace:\n");
    ASSERT_NE(backtrace, std::string::npos) << report;
    // 11 is the length of "backtrace:\n". MatchesRegex must match the whole rest of the text, so
    // at least one line ending in a bracketed hex address is needed, and a report cut off before
    // "end of report" fails.
    EXPECT_THAT(report.substr(backtrace + 11), MatchesRegex("([^\n]*\\[0x[0-9a-f]+\\]\n)+end of report\n"));
}

// The host bridge's construction fills the run's metadata, and the report of a crash during that run
// carries it.
TEST(ScriptCrashReportTest, AnAbortUnderAHostReportsTheBridgesMetadata) {
    TempDirectory data;
    Lumora::Testing::LumoraRunOptions options;
    // getSoftCurrency lists 900 and then 901, and the report below must hold the second of them as
    // starting_coins.
    options.input = R"({"cmd":"load","level":"Levels/2","seed":3,)"
                    R"("host":{"getLevel":4,"getSoftCurrency":[900,901],"getHardCurrency":12}})"
                    "\n";
    const auto run =
        RunLumora({"script", "--data-dir", data.Path().string(), "--test-forced-abort"}, options);
    EXPECT_EQ(run.status, 128 + SIGABRT) << run.err;
    const auto reports = Reports(data.Path());
    ASSERT_THAT(reports, SizeIs(1));
    EXPECT_THAT(
        ReadAll(reports.front()),
        HasSubstr("\nmetadata:\ncitybuilder: 1\nlevel: 4\nstarting_coins: 901\nstarting_diamonds: 12\n"
                  "backtrace:\n"));
}

TEST(ScriptCrashReportTest, ARunThatEndsWellLeavesNoReport) {
    TempDirectory data;
    const auto run = RunLumora({"script", "--data-dir", data.Path().string()}, LoadLevel());
    EXPECT_EQ(run.status, 0) << run.err;
    // Reports is empty for a missing folder too, so this line makes sure that the folder was made
    // and is really empty.
    EXPECT_TRUE(std::filesystem::is_directory(data / "crash_reports"));
    EXPECT_THAT(Reports(data.Path()), IsEmpty());
}

TEST(ScriptCrashReportTest, AReportsFolderThatCannotBeMadeRefusesTheRun) {
    TempDirectory data;
    // A plain file takes the folder's name, so no directory can be made there.
    Lumora::Engine::Testing::WriteFile(data / "crash_reports", "not a folder");
    const auto run = RunLumora({"script", "--data-dir", data.Path().string()}, LoadLevel());
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("no crash reports can be kept in the data directory"));
    EXPECT_THAT(run.err, HasSubstr((data / "crash_reports").string()));
    EXPECT_THAT(run.out, IsEmpty());
}

} // namespace

namespace {

// The QA menu's "Crash" under a host that allows the menu: the process dies of the forced abort and its
// report holds the menu's line and the host bridge's metadata.
TEST(ScriptCrashReportTest, TheQAMenusCrashLeavesAReportWithTheHostsMetadata) {
    TempDirectory data;
    Lumora::Testing::LumoraRunOptions options;
    options.input =
        R"({"cmd":"load","level":"Levels/1","host":{"getLevel":1,"getSoftCurrency":70,"getHardCurrency":8,"canUseQAMenu":true}})"
        "\n"
        R"({"cmd":"start"})"
        "\n"
        R"({"cmd":"press","button":"QA"})"
        "\n"
        R"({"cmd":"press","button":"Crash"})"
        "\n";
    // --test-forced-abort is left out, so the abort can only come from the pressed button, and the
    // report must give the menu's own reason.
    const auto run = RunLumora({"script", "--data-dir", data.Path().string()}, options);
    EXPECT_EQ(run.status, 128 + SIGABRT) << run.err;
    // Four commands go in and three lines come out: load, start and the QA press are answered, and
    // the process dies before it answers the fourth.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3) << "no answer to the crash";
    const auto reports = Reports(data.Path());
    ASSERT_THAT(reports, SizeIs(1));
    const std::string report = ReadAll(reports.front());
    EXPECT_THAT(report, HasSubstr("signal: 6 SIGABRT\nforced abort: Crashing the game though QA menu\n"));
    EXPECT_THAT(report, HasSubstr("citybuilder: 1\n"));
    EXPECT_THAT(report, HasSubstr("starting_coins: 70\n"));
}

} // namespace
