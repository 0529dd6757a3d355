/*
 * Runs the built binary's check command through the shell and compares its exit code and printed
 * text with what is expected. Each test has a scratch directory of its own; Run sends the child's
 * output to files there and reads them back once the shell returns. The codes expected are 0 for
 * documents that load, even with warnings or notes, 1 when a document fails and 2 for a usage
 * error. Most expected text is built by Lines from the same path that was passed as argument,
 * since the command prints that path before each message.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What one run left behind. An exitCode of -1 means that no normal exit was seen, and matches no
// code the tests expect.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of the text, with nothing in it expanded. A single quote cannot stand
// inside single quotes, so each one closes the quoting, adds an escaped quote and opens it again:
// it's becomes 'it'\''s'. An empty text gives '', which still counts as an argument.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Reads the bytes as they are, whitespace and line ends included, so that outputs can be compared
// exactly. A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CheckCommandTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests apart that run at the same time in
        // separate processes.
        scratch = std::filesystem::temp_directory_path() /
                  ("lumora_check_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(scratch);
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    // May be called more than once in a test: the redirections truncate the same two files each
    // time, and the outcome holds its own copy of their text.
    Outcome Run(const std::vector<std::string>& arguments) const {
        std::string command = Quote(LUMORA_BINARY);
        for (const auto& argument : arguments) {
            command += ' ';
            command += Quote(argument);
        }
        const auto outFile = scratch / "stdout";
        const auto errFile = scratch / "stderr";
        // With standard input at /dev/null, a command that tries to read gets the end of the file
        // at once instead of waiting on a terminal.
        command += fmt::format(" >{} 2>{} </dev/null", Quote(outFile.string()), Quote(errFile.string()));
        const int status = std::system(command.c_str());
        Outcome outcome;
        // std::system gives a wait status, not the exit code, so the code has to be unpacked. A
        // death by signal, or a shell that could not be started, ends as -1.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = ReadAll(outFile);
        outcome.err = ReadAll(errFile);
        return outcome;
    }

    static std::string Fixture(std::string_view name) {
        return std::string(LUMORA_TEST_DIR) + "/fixtures/" + std::string(name);
    }

    // Builds the report expected for one document, a line per message: for a.json with "ok" and
    // "note: x" it is "a.json: ok", then "a.json: note: x", each ended by a newline. The order of
    // the messages counts, as the texts are compared whole.
    static std::string Lines(const std::string& file, const std::vector<std::string>& messages) {
        std::string text;
        for (const auto& message : messages) {
            text += file + ": " + message + "\n";
        }
        return text;
    }

    std::filesystem::path scratch;
};

TEST_F(CheckCommandTest, ExampleLevelIsOk) {
    const auto file = Fixture("example_2x2.json");
    const auto outcome = Run({"check", file});
    EXPECT_EQ(outcome.exitCode, 0);
    // Its only colour bomb stands on water, so the board offers no move: loads, but is warned about.
    EXPECT_EQ(outcome.out,
              Lines(file, {"ok", "warning: the starting board has no usable move in 8 of 8 seeded fills"}));
}

// Every built-in document reads cleanly, with nothing to warn about and no key the reader ignores.
TEST_F(CheckCommandTest, ShippedDocumentsAreOk) {
    const std::string config = std::string(LUMORA_RESOURCES_DIR) + "/game_configuration.json";
    std::vector<std::string> levels;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(LUMORA_RESOURCES_DIR) + "/Levels")) {
        // Levels are numbered; bands.json beside them holds the pass-rate bands, not a level.
        const std::string stem = entry.path().stem().string();
        // 12.json is taken, bands.json is not. The empty stem is ruled out by itself because
        // all_of is true for an empty range. The lambda takes unsigned char since isdigit is
        // undefined for negative values.
        if (entry.path().extension() == ".json" && !stem.empty() &&
            std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
            levels.push_back(entry.path().string());
        }
    }
    // A directory is listed in no fixed order. Sorting as text puts 10.json before 2.json, which
    // does not matter here: the arguments and the expected lines are both built from this one
    // order.
    std::sort(levels.begin(), levels.end());
    // Without this, a directory with no levels would leave just the configuration to check, and
    // the test would pass without having read a level.
    ASSERT_FALSE(levels.empty());
    std::vector<std::string> arguments{"check", "--config", config};
    std::string expected = config + ": ok\n";
    for (const auto& level : levels) {
        arguments.push_back(level);
        expected += level + ": ok\n";
    }
    const auto outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, expected);
}

// A misspelt key is ignored by the reader, so the field keeps its default unnoticed: the check names it
// without failing the document.
TEST_F(CheckCommandTest, UnknownKeysAreNotedWithoutFailing) {
    const auto level = Fixture("unknown_keys.json");
    const auto config = Fixture("config_unknown_keys.json");
    const auto outcome = Run({"check", "--config", config, level});
    EXPECT_EQ(outcome.exitCode, 0);
    // Reports come in the order of the arguments, so the configuration's lines stand first. The
    // doubled backslash in the "Lay" key expects the escape spelled out as text: a raw U+202E
    // would turn the direction of the text after it on a terminal.
    EXPECT_EQ(outcome.out, Lines(config, {"ok", "note: unknown key \"numExtraMove\" at the top level",
                                          "note: unknown key \"$comment\" at ingamePowerUpCost",
                                          "note: unknown key \"amont\" at dailyBonus[0]"}) +
                               Lines(level, {"ok", "note: unknown key \"limt\" at the top level",
                                             "note: unknown key \"Lay\\u202Eer\" at tiles[0]",
                                             "note: unknown key \"elementTyp\" at tiles[1]",
                                             "note: unknown key \"scor\" at goals[0]"}));
}

// A document that fails prints its faults and no "ok" line. The first three fixtures hold several
// faults each, which shows that checking goes on past the first one: in faulty_shape.json the tile
// count (2 where 3 x 1 needs 3), a layer and the colours are all reported. Text that is not JSON
// gives just the one parse error with its position.
TEST_F(CheckCommandTest, FaultyLevelsPrintEveryMessageAndFail) {
    struct Case {
        std::string fixture;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"faulty_enums_and_types.json",
         {"Cannot find enum name PinkCandy on type Lumora.Game.Common.CandyType",
          "Ignoring type specifier; a field/property of type Lumora.Game.Common.LevelTile cannot hold an "
          "instance "
          "of Lumora.Game.Common.ReachScoreGoal",
          "EnumConverter encountered an unknown JSON data type",
          "Unable to locate specified type \"Lumora.Game.Common.GoldGoal\""}},
        {"faulty_shape.json",
         {"Level has 2 tiles, but width 3 x height 1 needs exactly 3",
          "Level cell (1, 0) has Layer 9; layers run from 0 to 5",
          "Level availableColors holds 2 distinct colours (Blue, Red); random candies need at least 3"}},
        {"faulty_numbers.json",
         {"Level limit -60 is not at least 1", "Level score1 -100 is negative",
          "Level collectableChance -1 is negative", "Level goals[0] score -1 is negative",
          "Level goals[1] amount -5 is negative"}},
        {"not_json.json",
         {"invalid JSON at line 3, column 1 (byte 28): syntax error while parsing value - unexpected end of "
          "input; "
          "expected '[', '{', or a literal"}},
    };
    for (const auto& c : cases) {
        // The expectations below are shared by all cases, so a failure needs the fixture's name to
        // tell which one it was.
        SCOPED_TRACE(c.fixture);
        const auto file = Fixture(c.fixture);
        const auto outcome = Run({"check", file});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.out, Lines(file, c.messages));
    }
}

// Each of these faults leaves a level that loads, so "ok" comes first and the exit code stays 0.
// The Purple goal shows the counting: 5 are wanted, 1 is fixed on the board and random candies
// cannot add more, as the colour is not available.
TEST_F(CheckCommandTest, WarningsAloneDoNotFail) {
    const auto file = Fixture("warnings_only.json");
    const auto outcome = Run({"check", file});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(
        outcome.out,
        Lines(file,
              {"ok", "warning: cell (1, 0) is a hole but holds Honey, which will never show",
               "warning: availableColors lists Red 2 times; repeated colours defeat the rule that keeps "
               "random candies from lining up",
               "warning: goals[0] (Destroy all Element, Water ) can never be met: nothing removes water",
               "warning: goals[1] (Collect 5 Purple) can never be met: Purple is not in availableColors "
               "and the level holds only 1 fixed Purple candy",
               "warning: the starting board has no usable move in 8 of 8 seeded fills"}));
}

// The lint names the level file, the goal that cannot be met and the cells no tile reaches, and a level
// that only has such faults still checks.
TEST_F(CheckCommandTest, AnUnmeetableCollectGoalAndCellsNoTileReachesAreWarnedAbout) {
    const auto file = Fixture("lint_warnings.json");
    const auto outcome = Run({"check", file});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(
        outcome.out,
        Lines(file, {"ok",
                     "warning: goals[0] (Collect 2 BeachBall) can never be met: collectableChance is 0 and "
                     "the level places no BeachBall",
                     "warning: cells (1, 2) and (1, 3) are closed off from every spawn by the Unbreakable "
                     "block at (1, 1): no new tile can ever reach them"}));
}

// Each --config takes the one file after it, so the option is repeated. The second file is still
// read and found ok after the first has failed, while the exit code keeps the failure.
TEST_F(CheckCommandTest, ConfigurationsAreReadAsConfigurations) {
    const auto faulty = Fixture("config_faulty.json");
    const auto partial = Fixture("config_partial.json");
    const auto outcome = Run({"check", "--config", faulty, "--config", partial});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out,
              Lines(faulty, {"Field numExtraMoves must be an integer, found a string",
                             "Field scoreOverrides[0] must name its class with \"$type\"; "
                             "Lumora.Game.Common.ScoreOverride is abstract",
                             "Cannot find enum name Hammer on type Lumora.Game.Common.PowerUpType"}) +
                  partial + ": ok\n");
}

// "--config FILE" takes that one file: the documents named after it are levels, and read as levels.
TEST_F(CheckCommandTest, FilesAfterAConfigurationAreReadAsLevels) {
    const auto config = Fixture("config_partial.json");
    const auto level = Fixture("faulty_shape.json");
    const auto outcome = Run({"check", "--config", config, level});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out,
              config + ": ok\n" +
                  Lines(level, {"Level has 2 tiles, but width 3 x height 1 needs exactly 3",
                                "Level cell (1, 0) has Layer 9; layers run from 0 to 5",
                                "Level availableColors holds 2 distinct colours (Blue, Red); random candies "
                                "need at least 3"}));
}

// The good file is given on both sides of the bad one: its second report shows that a failure does
// not stop the run, and the exit code that a later success does not hide it.
TEST_F(CheckCommandTest, OneFailedDocumentAmongGoodOnesFailsTheRun) {
    const auto good = Fixture("example_2x2.json");
    const auto bad = Fixture("faulty_shape.json");
    const auto outcome = Run({"check", good, bad, good});
    EXPECT_EQ(outcome.exitCode, 1);
    const std::string goodOut =
        Lines(good, {"ok", "warning: the starting board has no usable move in 8 of 8 seeded fills"});
    // Only the start of the bad file's report is pinned here; its full wording is compared in
    // other tests.
    EXPECT_THAT(outcome.out, testing::StartsWith(goodOut + bad + ": Level has 2 tiles"));
    EXPECT_THAT(outcome.out, testing::EndsWith(goodOut));
}

// Three ways in which a file is refused before its content matters: it does not exist, it is over
// the size limit, or it is a directory. All three are reported in one run.
TEST_F(CheckCommandTest, UnreadableAndOversizedFilesAreReported) {
    const auto missing = (scratch / "missing.json").string();
    const auto oversized = scratch / "big.json";
    {
        // The stream lives in a block of its own so that it is flushed and closed before the
        // binary reads the file.
        std::ofstream out(oversized, std::ios::binary);
        // The text around the filler is 15 characters before and 2 after it, so the file has
        // 4194304 + 17 = 4194321 bytes, the number expected below. Changing the key's name changes
        // that number.
        out << "{\"levelName\": \"" << std::string(4 * 1024 * 1024, 'x') << "\"}";
    }
    const auto directory = scratch.string();
    const auto outcome = Run({"check", missing, oversized.string(), directory});
    EXPECT_EQ(outcome.exitCode, 1);
    // Each path stands twice in its line: as the prefix for the document and quoted inside the
    // message.
    const std::string expected = missing + ": cannot open \"" + missing + "\": No such file or directory\n" +
                                 oversized.string() + ": \"" + oversized.string() +
                                 "\" is 4194321 bytes, more than the 4194304 allowed\n" + directory + ": \"" +
                                 directory + "\" is not a regular file\n";
    EXPECT_EQ(outcome.out, expected);
}

// The first case passes no arguments at all. Code 2 sets a wrong command line apart from a
// document that failed, which gives 1.
TEST_F(CheckCommandTest, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> usages = {
        {},
        {"frobnicate"},
        {"check"},
        {"check", "--config"},
        {"check", "--bogus", Fixture("example_2x2.json")},
    };
    for (const auto& arguments : usages) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const auto outcome = Run(arguments);
        EXPECT_EQ(outcome.exitCode, 2);
        // The case with the unknown option also names a good level; it must not be checked and
        // reported as ok.
        EXPECT_EQ(outcome.out.find(": ok"), std::string::npos);
        // Either stream will do for the message, as long as something is printed.
        EXPECT_FALSE(outcome.err.empty() && outcome.out.empty()) << "a usage error says what is wrong";
    }
}

// Asking for help is a success, so it exits with 0 and prints to standard output, both for the
// program and for the command.
TEST_F(CheckCommandTest, HelpNamesTheCommands) {
    const auto outcome = Run({"--help"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_THAT(outcome.out, testing::HasSubstr("check"));
    const auto checkHelp = Run({"check", "--help"});
    EXPECT_EQ(checkHelp.exitCode, 0);
    EXPECT_THAT(checkHelp.out, testing::HasSubstr("--config"));
}

} // namespace

namespace {

// The fixture is a level that loads and draws this one warning, so the test pins the lint apart
// from other faults.
TEST_F(CheckCommandTest, AStartingBoardWithoutAUsableMoveIsWarnedAbout) {
    const auto file = Fixture("no_usable_move.json");
    const auto outcome = Run({"check", file});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out,
              Lines(file, {"ok", "warning: the starting board has no usable move in 8 of 8 seeded fills"}));
}

} // namespace
