#include "engine/crash_metadata.h"
#include "engine/crash_reporter.h"
#include "engine/runtime.h"
#include "engine/temp_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Lumora::Engine {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using Testing::TempDirectory;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ChildEnd {
    pid_t pid = -1;
    int signal = 0;     // the signal that ended it, 0 when it exited
    int exitStatus = 0; // when it exited
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizerHandlesFaults = true;
#else
constexpr bool SanitizerHandlesFaults = false;
#endif

// After the report the handler that was there before takes the signal: the default action, or under
// AddressSanitizer its own report for SIGSEGV, SIGBUS and SIGFPE, which ends the process with an exit
// status of its own.
void ExpectEndedBy(const ChildEnd& end, int signal) {
    if (SanitizerHandlesFaults && end.signal == 0 && signal != SIGABRT && signal != SIGILL) {
        EXPECT_NE(end.exitStatus, 0);
        EXPECT_NE(end.exitStatus, 3) << "the crash did not happen";
    } else {
        EXPECT_EQ(end.signal, signal);
    }
}

// Runs `die` in a child with a reporter over `dataDirectory` and the metadata of a host game, and
// waits for its end. The child exits 3 should `die` return.
ChildEnd CrashInChild(const std::filesystem::path& dataDirectory,
                      const std::function<void(CrashReporter&)>& die) {
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            CrashReporter reporter(dataDirectory);
            reporter.SetMetadata("citybuilder", "1");
            reporter.SetMetadata("level", "2");
            reporter.SetMetadata("starting_coins", "1500");
            reporter.SetMetadata("level", "12");
            die(reporter);
        } catch (...) {
        }
        _exit(3);
    }
    ChildEnd end;
    end.pid = pid;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid) {
        end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        end.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    }
    return end;
}

std::filesystem::path ReportOf(const std::filesystem::path& dataDirectory, pid_t pid) {
    return CrashReporter::ReportsDirectory(dataDirectory) / ("crash-" + std::to_string(pid) + ".txt");
}

struct Crash {
    const char* how;
    int signal;
    std::function<void(CrashReporter&)> die;
};

TEST(CrashReporterTest, AFatalSignalWritesTheSignalTheMetadataAndABacktrace) {
    const Crash crashes[] = {
        {"abort", SIGABRT, [](CrashReporter&) { std::abort(); }},
        {"segmentation fault", SIGSEGV, [](CrashReporter&) { std::raise(SIGSEGV); }},
        {"bus error", SIGBUS, [](CrashReporter&) { std::raise(SIGBUS); }},
        {"arithmetic fault", SIGFPE, [](CrashReporter&) { std::raise(SIGFPE); }},
        {"illegal instruction", SIGILL, [](CrashReporter&) { std::raise(SIGILL); }},
    };
    for (const Crash& crash : crashes) {
        SCOPED_TRACE(crash.how);
        TempDirectory data;
        const ChildEnd end = CrashInChild(data.Path(), crash.die);
        // The process still dies of its signal, as it would without a reporter.
        ExpectEndedBy(end, crash.signal);
        const std::string report = ReadAll(ReportOf(data.Path(), end.pid));
        EXPECT_THAT(report, HasSubstr("Lumora crash report\nsignal: " + std::to_string(crash.signal) + " "));
        EXPECT_THAT(report, HasSubstr("pid: " + std::to_string(end.pid) + "\n"));
        // Pairs in the order their keys were first set, a second value replacing the first.
        EXPECT_THAT(report,
                    HasSubstr("metadata:\ncitybuilder: 1\nlevel: 12\nstarting_coins: 1500\nbacktrace:\n"));
        const std::string backtrace = report.substr(report.find("backtrace:\n") + 11);
        EXPECT_THAT(backtrace, MatchesRegex("([^\n]*\\[0x[0-9a-f]+\\]\n)+end of report\n"));
    }
}

TEST(CrashReporterTest, AForcedAbortNamesItsReason) {
    TempDirectory data;
    const ChildEnd end = CrashInChild(data.Path(), [](CrashReporter& reporter) {
        reporter.ForceAbort("testers asked for a crash\nfrom the menu");
    });
    ASSERT_EQ(end.signal, SIGABRT);
    const std::string report = ReadAll(ReportOf(data.Path(), end.pid));
    EXPECT_THAT(report,
                HasSubstr("signal: 6 SIGABRT\nforced abort: testers asked for a crash\\nfrom the menu\n"));
    EXPECT_THAT(report, HasSubstr("level: 12\n"));
}

TEST(CrashReporterTest, MetadataStaysOneLinePerPairAndIsCutToFit) {
    TempDirectory data;
    const ChildEnd end = CrashInChild(data.Path(), [](CrashReporter& reporter) {
        reporter.RemoveMetadata("starting_coins");
        reporter.SetMetadata("event", "Summer\nfest\t\\ \x01");
        reporter.SetMetadata("huge", std::string(CrashMetadataCapacity, 'x'));
        std::abort();
    });
    ASSERT_EQ(end.signal, SIGABRT);
    const std::string report = ReadAll(ReportOf(data.Path(), end.pid));
    EXPECT_THAT(report,
                HasSubstr("metadata:\ncitybuilder: 1\nlevel: 12\nevent: Summer\\nfest\\x09\\\\ \\x01\n"
                          "(metadata cut: longer than the crash report holds)\nbacktrace:\n"));
    EXPECT_THAT(report, Not(HasSubstr("starting_coins")));
}

TEST(CrashReporterTest, AProcessThatEndsWellLeavesNoReportAndStaleEmptyOnesGo) {
    TempDirectory data;
    const std::filesystem::path reports = CrashReporter::ReportsDirectory(data.Path());
    // A child killed outright leaves its empty file; a report of an earlier crash is kept.
    const pid_t killed = fork();
    if (killed == 0) {
        CrashReporter reporter(data.Path());
        for (;;) {
            pause();
        }
    }
    while (!std::filesystem::exists(ReportOf(data.Path(), killed))) {
        usleep(1000);
    }
    kill(killed, SIGKILL);
    int status = 0;
    waitpid(killed, &status, 0);
    Testing::WriteFile(reports / "crash-1.txt", "Lumora crash report\n");
    {
        CrashReporter reporter(data.Path());
        EXPECT_EQ(CrashReporter::Installed(), &reporter);
        EXPECT_TRUE(std::filesystem::exists(reporter.reportPath()));
        EXPECT_FALSE(std::filesystem::exists(ReportOf(data.Path(), killed)));
        EXPECT_THROW(CrashReporter second(data.Path()), std::logic_error);
    }
    EXPECT_EQ(CrashReporter::Installed(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(ReportOf(data.Path(), getpid())));
    EXPECT_TRUE(std::filesystem::exists(reports / "crash-1.txt"));
}

TEST(CrashReporterTest, AReportsFolderThatCannotBeMadeIsRefusedWithItsPath) {
    TempDirectory data;
    Testing::WriteFile(data / "crash_reports", "a file where the folder should be");
    try {
        CrashReporter reporter(data.Path());
        FAIL() << "a reporter was made over a file";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr((data / "crash_reports").string()));
    }
    EXPECT_EQ(CrashReporter::Installed(), nullptr);
}

// A run's pairs reach the installed reporter as they are set, and leave it with the run; a pair the
// reporter's owner set, or one another run has set since, stays.
TEST(CrashReporterTest, ARunsMetadataIsReportedWhileTheRunLasts) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    TempDirectory data;
    CrashReporter reporter(data.Path());
    reporter.SetMetadata("build", "test");

    auto first = std::make_unique<Runtime>();
    CrashMetadata& firstPairs = first->Local<CrashMetadata>();
    firstPairs.Set("citybuilder", "1");
    firstPairs.Set("level", "3");
    firstPairs.Set("level", "4");
    EXPECT_EQ(reporter.Metadata(), (Pairs{{"build", "test"}, {"citybuilder", "1"}, {"level", "4"}}));

    auto second = std::make_unique<Runtime>();
    second->Local<CrashMetadata>().Set("level", "9");
    first.reset();
    EXPECT_EQ(reporter.Metadata(), (Pairs{{"build", "test"}, {"level", "9"}}))
        << "the first run leaves the level the second one set";
    second.reset();
    EXPECT_EQ(reporter.Metadata(), (Pairs{{"build", "test"}}));
}

} // namespace
} // namespace Lumora::Engine
