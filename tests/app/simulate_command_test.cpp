// lumora simulate through the real binary: the command line's refusals, results that do not depend on
// the threads, shards merged into exactly the one run, and a level that cannot be read reported as
// check reports it while the others are played.

#include "app/lumora_process.h"
#include "engine/file_read.h"
#include "engine/temp_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Lumora::Engine::Testing::TempDirectory;
using Lumora::Testing::RunLumora;
using ::testing::HasSubstr;
using ::testing::Not;

// Drives the simulate and check commands of the real binary and looks at the exit status, both
// output streams and the files written. Status 2 is expected for refused arguments, 1 for a run
// that fails on its levels, shards or pass rate, and 0 for success. Where it can, a test compares
// runs with each other instead of with stored results: one thread with three, merged shards with a
// whole run, and simulate's errors with those of check.
std::string Fixture(const char* name) {
    return std::string(LUMORA_TEST_DIR) + "/fixtures/" + name;
}

std::string Read(const std::filesystem::path& file) {
    // The size bound is 2^26 bytes, which is 64 MiB.
    return Lumora::Engine::ReadFileBounded(file, 1 << 26);
}

// The line ends are dropped, and a final one adds no empty line: "a\nb\n" gives "a" and "b". A
// caller that wants to match whole lines has to add the "\n" again.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(SimulateCommandTest, RefusesBadShardsAndOptionsAsUsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--shard", "3/2"}, "shard \"3/2\": I must be 1 to 2"},
        {{"--shard", "0/0"}, "shard \"0/0\": the number of shards N must be 1"},
        {{"--shard", "1/0"}, "shard \"1/0\": the number of shards N must be 1"},
        {{"--shard", "junk"}, "shard \"junk\" is not I/N"},
        {{"--player", "clever"}, "clever"},
        {{"--games", "0"}, "--games"},
        {{"--think", "-1"}, "--think"},
        {{"--seed", "-1"}, "--seed: the seed must be a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed: the seed must be a whole number"},
    };
    for (const Case& c : cases) {
        // The level is one that can be played, so only the option added after it can be the reason
        // for the refusal.
        std::vector<std::string> arguments = {"simulate", "Levels/1"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto run = RunLumora(arguments);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_THAT(run.err, HasSubstr(c.says));
        EXPECT_EQ(run.out, "") << "nothing played for " << c.says;
    }
    // Nothing here creates a.json, so status 2 with "excludes" shows that the clash of options is
    // reported and not a file that fails to open.
    const auto merging = RunLumora({"simulate", "--merge", "a.json", "--games", "5"});
    EXPECT_EQ(merging.status, 2);
    EXPECT_THAT(merging.err, HasSubstr("excludes"));
}

TEST(SimulateCommandTest, TheSameGamesWhateverTheThreads) {
    const TempDirectory scratch;
    const auto one = RunLumora({"simulate", "Levels/1", "Levels/4", "--games", "3", "--think", "0",
                                "--threads", "1", "--json", (scratch / "one.json").string()});
    const auto three = RunLumora({"simulate", "Levels/1", "Levels/4", "--games", "3", "--think", "0",
                                  "--threads", "3", "--json", (scratch / "three.json").string()});
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(three.status, 0) << three.err;
    // Comparing the raw text also covers the order of the records, so games written in the order
    // their threads finish would fail here.
    EXPECT_EQ(Read(scratch / "one.json"), Read(scratch / "three.json"));
    EXPECT_EQ(one.out, three.out);
    // Game i plays seed S + i.
    const auto document = nlohmann::json::parse(Read(scratch / "one.json"));
    // No --seed is given, so S is 1 and the third game has seed 1 + 2 = 3. This is the second
    // level: its seeds start at S again, as counting on from the first level's three games would
    // give 6.
    EXPECT_EQ(document["levels"][1]["game_records"][2]["seed"], 3);
    EXPECT_EQ(document["levels"][1]["limit_type"], "Time");
    // Not a terminal: plain progress lines, no bar redrawn in place.
    EXPECT_THAT(one.err, HasSubstr("simulate: 6/6 games"));
    EXPECT_THAT(one.err, Not(HasSubstr("\r")));
}

TEST(SimulateCommandTest, FourShardsMergedEqualOneRunByteForByte) {
    const TempDirectory scratch;
    const std::vector<std::string> play = {"simulate", "Levels/2", "Levels/4", "--games", "4",
                                           "--seed",   "5",        "--think",  "0"};
    // Both the whole run and the shards start from a copy of play, so they differ only in the
    // shard and output options.
    auto whole = play;
    whole.insert(whole.end(),
                 {"--json", (scratch / "whole.json").string(), "--csv", (scratch / "whole.csv").string()});
    const auto wholeRun = RunLumora(whole);
    ASSERT_EQ(wholeRun.status, 0) << wholeRun.err;
    std::vector<std::string> merge = {"simulate", "--merge"};
    for (int shard = 1; shard <= 4; ++shard) {
        const std::string file = (scratch / ("shard" + std::to_string(shard) + ".json")).string();
        auto part = play;
        part.insert(part.end(), {"--shard", std::to_string(shard) + "/4", "--json", file});
        const auto partRun = RunLumora(part);
        ASSERT_EQ(partRun.status, 0) << partRun.err;
        // Four games in four shards leave one game of each level to a shard: the games are
        // divided, not the levels.
        EXPECT_EQ(nlohmann::json::parse(Read(file))["levels"][0]["games"], 1);
        // The first shard's file lands at merge[2], behind "simulate" and "--merge"; the overlap
        // check at the end relies on that position.
        merge.push_back(file);
    }
    merge.insert(merge.end(),
                 {"--json", (scratch / "merged.json").string(), "--csv", (scratch / "merged.csv").string()});
    const auto merged = RunLumora(merge);
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(Read(scratch / "merged.json"), Read(scratch / "whole.json"));
    EXPECT_EQ(Read(scratch / "merged.csv"), Read(scratch / "whole.csv"));
    EXPECT_EQ(merged.out, wholeRun.out);

    // The same shard twice is refused, and nothing is written.
    const auto overlapping =
        RunLumora({"simulate", "--merge", merge[2], merge[2], "--json", (scratch / "overlap.json").string()});
    // The status is 1 and not 2 because the arguments are well formed and the fault lies in what
    // the files hold.
    EXPECT_EQ(overlapping.status, 1);
    EXPECT_THAT(overlapping.err, HasSubstr("overlapping shards"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "overlap.json"));
}

TEST(SimulateCommandTest, ALevelThatFailsToReadIsReportedAsCheckDoesAndTheOthersArePlayed) {
    const TempDirectory scratch;
    const std::string faulty = Fixture("faulty_numbers.json");
    const std::string missing = (scratch / "missing.json").string();
    // The playable level stands between the two bad ones, so it is played only if a failure before
    // it does not end the run.
    const auto run = RunLumora({"simulate", faulty, "Levels/1", missing, "--games", "2", "--think", "0",
                                "--json", (scratch / "out.json").string()});
    EXPECT_EQ(run.status, 1);
    const auto check = RunLumora({"check", faulty, missing});
    ASSERT_EQ(check.status, 1);
    for (const std::string& line : Lines(check.out)) {
        // With the line end added again, a line of simulate's that merely begins like check's does
        // not match.
        EXPECT_THAT(run.err, HasSubstr(line + "\n"));
    }
    EXPECT_THAT(run.out, HasSubstr("\nLevels/1 "));
    const auto document = nlohmann::json::parse(Read(scratch / "out.json"));
    ASSERT_EQ(document["levels"].size(), 1u);
    EXPECT_EQ(document["levels"][0]["games"], 2);
    // The failed levels are expected in the order of the command line, each under the path it was
    // given by.
    ASSERT_EQ(document["failed"].size(), 2u);
    EXPECT_EQ(document["failed"][0]["level"], faulty);
    EXPECT_EQ(document["failed"][1]["level"], missing);
}

TEST(CheckPassRateTest, FailsTheCheckOnlyWhenTheIntervalLiesWhollyOutsideTheBand) {
    const std::string level = std::string(LUMORA_RESOURCES_DIR) + "/Levels/1.json";
    // The greedy player wins level 1's first two seeds: 100%, interval 34.2%..100%.
    const auto within = RunLumora({"check", level, "--simulate", "2", "--expect", "30..60"});
    EXPECT_EQ(within.status, 0) << within.out << within.err;
    EXPECT_THAT(within.out,
                HasSubstr(level + ": greedy pass rate 100.0% (95% interval 34.2%..100.0%) over 2 games, "
                                  "expected 30..60%\n"));
    // Now the band ends at 30, below the interval's low end of 34.2, so nothing overlaps and the
    // status is 1.
    const auto outside = RunLumora({"check", level, "--simulate", "2", "--expect", "0..30"});
    EXPECT_EQ(outside.status, 1);
    EXPECT_THAT(outside.out, HasSubstr(level + ": error: greedy pass rate 100.0%"));
    EXPECT_THAT(outside.out, HasSubstr("the interval lies wholly outside"));

    // In turn: a falling band, a wrong separator, an end above 100, and each of the two options
    // without the other, as they are only accepted together.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--simulate", "2", "--expect", "80..40"},
             {"--simulate", "2", "--expect", "40-80"},
             {"--simulate", "2", "--expect", "0..101"},
             {"--simulate", "2"},
             {"--expect", "0..100"},
         }) {
        std::vector<std::string> arguments = {"check", level};
        arguments.insert(arguments.end(), bad.begin(), bad.end());
        const auto run = RunLumora(arguments);
        EXPECT_EQ(run.status, 2) << bad.back();
        EXPECT_THAT(run.out, Not(HasSubstr("pass rate"))) << bad.back();
    }
}

} // namespace
