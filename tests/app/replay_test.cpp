// Replays: the checked-in ones play back as recorded, an edited move is caught at its line with the
// cells that diverged, and a file that cannot be played says which line and why.

#include "app/lumora_process.h"
#include "app/replay/replay_player.h"
#include "engine/resources.h"
#include "engine/temp_directory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Lumora::App::ReplayFileError;
using Lumora::Engine::Testing::TempDirectory;
using Lumora::Testing::LumoraRun;
using Lumora::Testing::RunLumora;
using testing::HasSubstr;
using testing::StartsWith;

const std::filesystem::path ReplayFolder = std::filesystem::path(LUMORA_TEST_DIR) / "replays";

// Entry `i` is line `i + 1` of the file, which the tests rely on when they predict the line in a
// message. A closing newline adds no empty entry, so "a\nb\n" gives two, while blank lines in
// between are kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Undoes `Lines` for text that ends in a newline, since the last line gets one too. It also serves
// to print a report's lines when a check fails.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Reads and plays the replay inside the test process. A `ReplayFileError` thrown by `ReadReplay`
// is not caught here, so a file that cannot be read fails the calling test with that error.
Lumora::App::ReplayReport Play(const std::string& text, bool fastForward = false) {
    std::istringstream in(text);
    return Lumora::App::PlayReplay(Lumora::App::ReadReplay(in), fastForward);
}

Lumora::Testing::LumoraRunOptions Input(std::string input) {
    Lumora::Testing::LumoraRunOptions options;
    options.input = std::move(input);
    return options;
}

// `Play` loads levels in this process, so the built-in resources must be registered here before
// each test; runs through the binary do not benefit from it.
class ReplayTest : public testing::Test {
protected:
    void SetUp() override { Lumora::RegisterBuiltInResources(); }
};

// The end-to-end test of replays: every feature's replay, recorded from its scenario, plays back.
std::vector<std::filesystem::path> CheckedInReplays() {
    std::vector<std::filesystem::path> replays;
    for (const auto& entry : std::filesystem::directory_iterator(ReplayFolder)) {
        if (entry.path().extension() == ".replay") {
            replays.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes the replays run, and fail, in the
    // same order everywhere.
    std::sort(replays.begin(), replays.end());
    return replays;
}

// The end-to-end test of replays: every feature's replay, recorded from its scenario, plays back, and
// the same with fast-forward, which a tool may turn on and which must change no answer.
TEST_F(ReplayTest, EveryCheckedInReplayPlaysBackAsRecorded) {
    const auto replays = CheckedInReplays();
    // With no replays found, say after the folder moved, the loops below would check nothing and
    // pass.
    ASSERT_FALSE(replays.empty());
    for (const bool fastForward : {false, true}) {
        for (const auto& replay : replays) {
            SCOPED_TRACE(replay.filename().string() + (fastForward ? " with fast-forward" : ""));
            const auto report = Play(ReadAll(replay), fastForward);
            EXPECT_TRUE(report.matched) << Joined(report.lines);
            // A matching replay reports a single summary line. The check is fatal because the next
            // one reads `lines[0]`, so a failure here also skips the replays still to come.
            ASSERT_EQ(report.lines.size(), 1u);
            EXPECT_THAT(report.lines[0], HasSubstr("every result and board matches the recording"));
        }
    }
}

TEST_F(ReplayTest, AReplayEditedToChangeOneMoveFailsAtThatMoveWithTheCellsThatDiverged) {
    std::vector<std::string> lines = Lines(ReadAll(ReplayFolder / "specials_combos_cascades.replay"));
    // The first accepted drag: it swapped two tiles at once, so a drag that goes nowhere leaves both.
    std::size_t edited = 0;
    Json drag;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const Json entry = Json::parse(lines[i]);
        // Only an accepted drag will do: a refused one left the board alone, so sending it nowhere
        // might change no result. Lines without an "accepted" entry count as refused.
        if (entry.contains("command") && entry["command"]["cmd"] == "drag" &&
            entry.value("accepted", false)) {
            edited = i;
            drag = entry["command"];
            // The edit is made on a copy, so `drag` keeps the recorded target for working out the
            // cells below.
            Json changed = entry;
            changed["command"]["to"] = drag["from"];
            lines[i] = changed.dump();
            break;
        }
    }
    // Zero can only mean that no accepted drag was found, because the loop never looks at index 0.
    ASSERT_GT(edited, 0u);
    const auto report = Play(Joined(lines));
    ASSERT_FALSE(report.matched);
    // nlohmann's `json` keeps object keys sorted, so this builds the same text as the edited
    // command however the keys were ordered in the file.
    const std::string edit = Json{{"cmd", "drag"}, {"from", drag["from"]}, {"to", drag["from"]}}.dump();
    // Fatal, since the checks below read the first five lines of the report.
    ASSERT_GE(report.lines.size(), 5u) << Joined(report.lines);
    EXPECT_EQ(report.lines[0], "line " + std::to_string(edited + 1) + ": command " + std::to_string(edited) +
                                   " " + edit + " differs from the recording");
    EXPECT_EQ(report.lines[1], "  accepted: recorded true, replayed false");
    // Builds only the start of a cell's line. What the cell held is left out of the comparison, so
    // the test does not depend on which tiles the level deals there.
    const auto cellLine = [](const Json& cell) {
        return "  cell (" + std::to_string(cell[0].get<int>()) + ", " + std::to_string(cell[1].get<int>()) +
               "): recorded ";
    };
    // The report lists cells by their second coordinate and then by their first. For a drag from
    // (2, 5) to (2, 4), the target (2, 4) is therefore expected before the starting cell.
    const auto first = drag["from"][1] < drag["to"][1] ||
                               (drag["from"][1] == drag["to"][1] && drag["from"][0] < drag["to"][0])
                           ? drag["from"]
                           : drag["to"];
    const auto second = first == drag["from"] ? drag["to"] : drag["from"];
    EXPECT_THAT(report.lines[2], StartsWith(cellLine(first)));
    EXPECT_THAT(report.lines[3], StartsWith(cellLine(second)));
    // The hash comes directly after the two cells, which also shows that no third cell was
    // reported.
    EXPECT_THAT(report.lines[4], StartsWith("  hash: recorded "));
}

TEST_F(ReplayTest, AFileThatCannotBePlayedNamesTheLineAndWhy) {
    const std::vector<std::string> good = Lines(ReadAll(ReplayFolder / "sand.replay"));
    // The edits below touch the first four lines: the header, the first load, the command after it
    // and the one that is taken out.
    ASSERT_GE(good.size(), 4u);
    const auto without = [&](std::size_t from, std::size_t count) {
        std::vector<std::string> lines = good;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from),
                    lines.begin() + static_cast<std::ptrdiff_t>(from + count));
        return lines;
    };
    // Counted from one, this is also the number of the closing line. Header and closing line
    // aside, the file holds `last - 2` commands.
    const std::size_t last = good.size();
    Json brokenLevel = Json::parse(good[1]);
    brokenLevel["command"]["level"]["width"] = 4;
    Json brokenConfig = Json::parse(good[1]);
    brokenConfig["command"]["config"]["numExtraMoves"] = "five";
    Json noHash = Json::parse(good[2]);
    noHash.erase("hash");

    struct Case {
        std::string why;
        std::string text;
        std::string error;
    };
    const auto replace = [&](std::size_t index, const std::string& line) {
        std::vector<std::string> lines = good;
        lines[index] = line;
        return Joined(lines);
    };
    const std::vector<Case> cases = {
        {"empty", "", "line 1: the file is empty, not a replay"},
        {"a scenario, not a replay",
         R"({"cmd":"load","level":"Levels/1"})"
         "\n",
         "line 1: not a replay: the first line must name \"format\": \"lumora-replay\""},
        {"a later version", replace(0, R"({"format":"lumora-replay","version":2,"settings":{}})"),
         "line 1: replay version 2 cannot be read; this lumora reads version 1"},
        {"cut short at a line's end", Joined(without(last - 2, 2)),
         "line " + std::to_string(last - 2) + ": the replay stops after " + std::to_string(last - 3) +
             " commands without its closing line: it is cut short"},
        {"cut short in a line",
         Joined(without(last - 1, 1)).substr(0, Joined(without(last - 1, 1)).size() - 40),
         "line " + std::to_string(last - 1) + ": not JSON: "},
        {"a command taken out", Joined(without(3, 1)),
         "line " + std::to_string(last - 1) + ": the closing line does not count the " +
             std::to_string(last - 3) + " commands before it: commands are missing or added"},
        {"a line after the end", Joined(good) + good[2] + "\n",
         "line " + std::to_string(last + 1) + ": a line after the closing line"},
        {"no hash", replace(2, noHash.dump()),
         "line 3: the line lacks \"hash\", the board's hash after the command"},
        {"a level that no longer reads", replace(1, brokenLevel.dump()),
         "line 2: the level of this load no longer reads: Level has 81 tiles, but width 4 x height 9 needs "
         "exactly 36"},
        {"a configuration that no longer reads", replace(1, brokenConfig.dump()),
         "line 2: the configuration of this load no longer reads: Field numExtraMoves must be an integer, "
         "found a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::istringstream in(c.text);
        // Each fault must be found by reading alone, since nothing is played here. Another kind of
        // exception would not be caught and would fail the test.
        try {
            (void)Lumora::App::ReadReplay(in);
            ADD_FAILURE() << "read without complaint";
        } catch (const ReplayFileError& error) {
            // Only the start is compared, because after "not JSON: " the message goes on with
            // details that the test does not fix.
            EXPECT_THAT(error.what(), StartsWith(c.error));
        }
    }
}

// Through the real binary: a run recorded with its level given as a file and settings stored before it
// replays after the file has changed, with the stored settings of the start; a replay that differs
// exits 1.
TEST_F(ReplayTest, ARecordedRunReplaysFromItsInlinedDocumentsAndStartingSettings) {
    TempDirectory scratch;
    const auto data = scratch.Path() / "data";
    const auto levelFile = scratch.Path() / "level.json";
    // Works on a copy because the level file is deleted later, before the replay is played.
    std::filesystem::copy_file(ReplayFolder / ".." / "fixtures" / "example_2x2.json", levelFile);
    // A separate earlier run stores the coins, so the recorded run finds them already in its data
    // folder and has to write them into the replay's header.
    const LumoraRun before = RunLumora({"script", "--data-dir", data.native()},
                                       Input(R"({"cmd":"set","key":"num_coins","value":77})"
                                             "\n"));
    ASSERT_EQ(before.status, 0) << before.err;

    const auto replay = scratch.Path() / "run.replay";
    // Six commands covering both kinds of load: a level file without a seed, and a built-in level
    // with one. The trailing advance lets time pass, which the edited replay further down relies
    // on.
    const std::string scenario = R"({"cmd":"load","level":")" + levelFile.native() +
                                 R"("})"
                                 "\n" +
                                 R"({"cmd":"start"})"
                                 "\n"
                                 R"({"cmd":"settings"})"
                                 "\n" +
                                 R"({"cmd":"load","level":"Levels/4","seed":9})"
                                 "\n"
                                 R"({"cmd":"start"})"
                                 "\n" +
                                 R"({"cmd":"advance","seconds":3})"
                                 "\n";
    const LumoraRun recorded =
        RunLumora({"script", "--data-dir", data.native(), "--record", replay.native()}, Input(scenario));
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::vector<std::string> lines = Lines(ReadAll(replay));
    // Header, six commands and closing line. The commands sit at indices 1 to 6, so the second
    // load is at 4 and the advance at 6.
    ASSERT_EQ(lines.size(), 8u);
    const Json header = Json::parse(lines[0]);
    EXPECT_EQ(header["settings"], (Json{{"num_coins", 77}}));
    const Json load = Json::parse(lines[1])["command"];
    // The scenario gave a path and no configuration, yet the recording must hold both as whole
    // documents, or the replay would depend on files outside itself.
    EXPECT_TRUE(load["level"].is_object());
    EXPECT_TRUE(load["config"].is_object());
    // A load that names no seed is recorded with the one it was played with, here 1.
    EXPECT_EQ(load["seed"], 1);
    EXPECT_EQ(Json::parse(lines[4])["command"]["level"]["id"], 4);

    // With the file gone, a replay that went back to the recorded path instead of the inlined
    // level would fail.
    std::filesystem::remove(levelFile);
    // No data folder is passed this time, so the 77 coins shown by the `settings` command have to
    // come from the replay's header.
    const LumoraRun replayed = RunLumora({"replay", replay.native()});
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    // The whole output is compared. The last board hash belongs to the final command at index 6,
    // as the entry after it is the closing line.
    EXPECT_EQ(replayed.out, replay.native() +
                                ": 6 commands replayed; every result and board matches the recording "
                                "(last board hash " +
                                Json::parse(lines[6])["hash"].get<std::string>() + ")\n");

    // A wait shortened by a second: the countdown shows it at that very command.
    std::vector<std::string> edited = lines;
    Json advance = Json::parse(lines[6]);
    advance["command"]["seconds"] = 2;
    edited[6] = advance.dump();
    {
        // The inner scope closes the stream, so the edited replay is fully on disk before the
        // binary reads it. It overwrites the first recording, whose lines are still held in
        // `lines`.
        std::ofstream out(replay, std::ios::binary | std::ios::trunc);
        out << Joined(edited);
    }
    const LumoraRun differs = RunLumora({"replay", replay.native()});
    EXPECT_EQ(differs.status, 1);
    EXPECT_THAT(differs.out,
                StartsWith(replay.native() + ": line 7: command 6 {\"cmd\":\"advance\",\"seconds\":2} "
                                             "differs from the recording\n"));

    const LumoraRun missing = RunLumora({"replay", (scratch.Path() / "none.replay").native()});
    // `replay` prints this refusal on its standard output together with its other results, unlike
    // `render`, whose messages the render tests look for on the error stream.
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.out, HasSubstr("cannot open"));
}

} // namespace
