// End-to-end tests of the headless scenario protocol: whole levels played from JSON lines through the
// same runner that `lumora script` uses.

#include "app/scenario/scenario_runner.h"
#include "engine/atomic_file.h"
#include "engine/resources.h"
#include "engine/temp_directory.h"
#include "game/common/board_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Lumora::Testing::LevelFromPicture;

// Each test talks to its own runner through JSON lines, so a level loaded in one test is not there
// in the next.
class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Built-in levels are found by name among the registered resources, so this has to come
        // before any test loads one or reads its text.
        Lumora::RegisterBuiltInResources();
        runner = std::make_unique<Lumora::App::ScenarioRunner>();
    }

    // dump() without an indent writes one line and escapes line breaks inside strings, which is
    // the form HandleLine takes. If the answer were not valid JSON, parse would throw and the test
    // would fail.
    Json Send(const Json& command) {
        const std::string answer = runner->HandleLine(command.dump());
        return Json::parse(answer);
    }

    // The default seed is fixed, so random candies and refills fall the same way on each run and
    // tests can state exact results. The check is an EXPECT because the function returns a value;
    // the level as loaded is under "state" in the answer.
    Json Load(const Json& level, std::uint64_t seed = 1) {
        Json answer = Send({{"cmd", "load"}, {"level", level}, {"seed", seed}});
        EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        return answer;
    }

    // Returns a reference into the state, so the state must be a named object that outlives its
    // use; a temporary would leave the reference dangling. The index runs row by row: on a board 2
    // wide, [1, 1] is 1 + 1 * 2 = 3.
    static const Json& Cell(const Json& state, int x, int y) {
        return state["cells"][static_cast<std::size_t>(x + y * state["width"].get<int>())];
    }

    // Searches just the answer it is given and returns copies in the recorded order, so the result
    // stays valid after the state is gone.
    static std::vector<Json> EventsOf(const Json& state, const std::string& kind) {
        std::vector<Json> found;
        for (const Json& event : state["events"]) {
            if (event["kind"] == kind) {
                found.push_back(event);
            }
        }
        return found;
    }

    // Keeps the order and the repeats, because tests count how often a sound was played as well as
    // whether it was.
    static std::vector<std::string> Sounds(const Json& state) {
        std::vector<std::string> names;
        for (const Json& event : EventsOf(state, "sound")) {
            names.push_back(event["name"].get<std::string>());
        }
        return names;
    }

    // Held by pointer so that a test can replace it halfway and go on with a runner that has seen
    // no commands.
    std::unique_ptr<Lumora::App::ScenarioRunner> runner;
};

// The tiles are listed row by row: the random candy is at [0, 0], the crate at [1, 0], the hole at
// [0, 1] and the colour bomb at [1, 1]. The four differ in class, element and layer, so swapped
// axes or a shifted index would show at once.
const Json TwoByTwoExample = Json::parse(R"({
  "id": 12, "levelName": "12", "width": 2, "height": 2,
  "tiles": [
    { "$type": "Lumora.Game.Common.CandyTile", "type": "RandomCandy", "elementType": "Jelly", "Layer": 2, "IsLayered": false },
    { "$type": "Lumora.Game.Common.SpecialBlockTile", "type": "WoodenCrate", "elementType": "None", "Layer": 2, "IsLayered": true },
    { "$type": "Lumora.Game.Common.HoleTile", "elementType": "None", "Layer": 0, "IsLayered": false },
    { "$type": "Lumora.Game.Common.SpecialCandyTile", "type": "ColorBomb", "elementType": "Water", "Layer": 1, "IsLayered": false }
  ],
  "limitType": "Moves", "limit": 20,
  "goals": [
    { "$type": "Lumora.Game.Common.CollectElementGoal", "elementType": "Jelly", "amount": 1 },
    { "$type": "Lumora.Game.Common.ReachScoreGoal", "score": 1000 }
  ],
  "availableColors": [ "Blue", "Green", "Red", "Yellow" ],
  "score1": 1000, "score2": 2000, "score3": 3000,
  "awardSpecialCandies": true, "awardedSpecialCandyType": "Striped", "collectableChance": 0
})");

TEST_F(ScenarioTest, LoadsTheTwoByTwoExampleWithEveryCellAsTheLevelPlacesIt) {
    const Json state = Load(TwoByTwoExample)["state"];
    EXPECT_EQ(state["width"], 2);
    EXPECT_EQ(state["height"], 2);
    const Json& random = Cell(state, 0, 0);
    EXPECT_FALSE(random["hole"].get<bool>());
    EXPECT_EQ(random["tile"]["class"], "Candy");
    // The colour is drawn at random, so the test checks that it belongs to the level's own list
    // instead of naming one.
    const std::set<std::string> available{"Blue", "Green", "Red", "Yellow"};
    EXPECT_TRUE(available.count(random["tile"]["color"].get<std::string>()));
    // The whole object is compared, so an extra key would fail too. The parentheses around the
    // Json value are needed because the preprocessor would otherwise split the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ(random["element"], (Json{{"type", "Jelly"}, {"layer", 2}}));

    const Json& crate = Cell(state, 1, 0);
    EXPECT_EQ(crate["tile"]["class"], "WoodenCrate");
    EXPECT_EQ(crate["tile"]["layer"], 2);
    EXPECT_EQ(crate["tile"]["layered"], true);
    EXPECT_TRUE(crate["element"].is_null());

    const Json& hole = Cell(state, 0, 1);
    EXPECT_TRUE(hole["hole"].get<bool>());
    EXPECT_TRUE(hole["tile"].is_null());

    const Json& bomb = Cell(state, 1, 1);
    EXPECT_EQ(bomb["tile"]["class"], "ColorBomb");
    EXPECT_EQ(bomb["element"], (Json{{"type", "Water"}, {"layer", 1}}));

    EXPECT_EQ(state["limitType"], "Moves");
    EXPECT_EQ(state["limit"], 20);
    ASSERT_EQ(state["goals"].size(), 2u);
    EXPECT_EQ(state["goals"][0]["class"], "CollectElementGoal");
    EXPECT_EQ(state["goals"][0]["amount"], 1);
    EXPECT_EQ(state["goals"][0]["state"], 0);
    EXPECT_EQ(state["goals"][1]["text"], "Reach 1000 points");
    // Loading alone runs no frame, so the clock still stands at 0.
    EXPECT_EQ(state["time"], 0.0);
}

// Looking left and up is enough to rule out lines on the whole board: any three in a row or column
// end in a cell whose two predecessors lie on that side.
TEST_F(ScenarioTest, RandomCandiesNeverCompleteALineWithTheCellsToTheirLeftAndAboveAndRepeatForASeed) {
    const Json level = Json::parse(Lumora::Engine::Resources::LoadText("Levels/3").value());
    for (std::uint64_t seed : {1u, 2u, 7u, 12345u}) {
        const Json first = Load(level, seed)["state"];
        const int width = first["width"].get<int>();
        const int height = first["height"].get<int>();
        ASSERT_EQ(width, 9);
        // Gives an empty string for a cell without a coloured tile. The ASSERT in the loop refuses
        // such cells, since three empty strings would otherwise compare equal and look like a
        // line.
        const auto color = [&](int x, int y) -> std::string {
            const Json& tile = Cell(first, x, y)["tile"];
            return tile.is_null() || !tile.contains("color") ? std::string()
                                                             : tile["color"].get<std::string>();
        };
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::string c = color(x, y);
                ASSERT_FALSE(c.empty()) << x << "," << y;
                // The first two columns have fewer than two cells to their left, so the comparison
                // starts at x = 2; the rows below follow the same rule from y = 2.
                if (x >= 2) {
                    EXPECT_FALSE(color(x - 1, y) == c && color(x - 2, y) == c)
                        << "seed " << seed << " at " << x << "," << y;
                }
                if (y >= 2) {
                    EXPECT_FALSE(color(x, y - 1) == c && color(x, y - 2) == c)
                        << "seed " << seed << " at " << x << "," << y;
                }
            }
        }
        // The same runner loads the level again, so this also shows that nothing left over from
        // the first load reaches the random choices.
        const Json again = Load(level, seed)["state"];
        EXPECT_EQ(again["cells"], first["cells"]) << "seed " << seed;
    }
}

TEST_F(ScenarioTest, BadCommandsFailWithAMessageAndTheRunnerGoesOn) {
    // Each case pairs a raw line with a fragment of the expected message. The lines go straight to
    // HandleLine because Send takes a Json value and could not carry one that does not parse.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"not json", "not a JSON command"},
        {R"({"cmd":"fly"})", "unknown command"},
        {R"({"nocmd":1})", "needs \"cmd\""},
        {R"({"cmd":"state"})", "no level is loaded"},
        {R"({"cmd":"load"})", "needs \"level\""},
        {R"({"cmd":"load","level":"Levels/999"})", "no built-in level"},
        {R"({"cmd":"load","level":{"width":0,"height":1}})", "width"},
        {R"({"cmd":"set","key":"num_coins","value":3000000000})", "value"},
    };
    for (const auto& [line, message] : cases) {
        const Json answer = Json::parse(runner->HandleLine(line));
        EXPECT_FALSE(answer["ok"].get<bool>()) << line;
        // Searching for a fragment leaves the rest of the wording free to change.
        EXPECT_NE(answer["error"].get<std::string>().find(message), std::string::npos)
            << line << " -> " << answer["error"];
    }
    // This load succeeds on the runner that has just refused eight lines, which shows that a
    // failure does not end the session.
    Load(TwoByTwoExample);
    // Once a level is loaded, failed answers carry the state as well.
    const Json failed = Send({{"cmd", "tap"}, {"cell", {5, 0}}});
    EXPECT_FALSE(failed["ok"].get<bool>());
    EXPECT_TRUE(failed.contains("state"));
}

// nlohmann::json keeps a non-negative integer as unsigned: read as signed, 2^64-1 became -1 and passed.
TEST_F(ScenarioTest, EveryIntegerOfACommandIsRangeCheckedAndQuotedAsGiven) {
    Load(TwoByTwoExample);
    // Taken before the refused commands and compared after them, so a set that fails but still
    // changes a value is caught.
    const Json settingsBefore = Send({{"cmd", "settings"}})["settings"];
    // The whole message is compared here, because the number must come back as it was written.
    // Values sit just past a limit where that matters: 2147483648 is one above the largest 32-bit
    // signed integer, and 18446744073709551615 is 2^64 - 1, which turns into -1 when read as
    // signed.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"cmd":"set","key":"num_coins","value":18446744073709551615})",
         R"("value" must be from -2147483648 to 2147483647, not 18446744073709551615)"},
        {R"({"cmd":"set","key":"num_coins","value":9223372036854775808})",
         R"("value" must be from -2147483648 to 2147483647, not 9223372036854775808)"},
        {R"({"cmd":"set","key":"num_coins","value":2147483648})",
         R"("value" must be from -2147483648 to 2147483647, not 2147483648)"},
        {R"({"cmd":"set","key":"num_coins","value":-2147483649})",
         R"("value" must be from -2147483648 to 2147483647, not -2147483649)"},
        {R"({"cmd":"set","key":"num_coins","value":-9223372036854775808})",
         R"("value" must be from -2147483648 to 2147483647, not -9223372036854775808)"},
        {R"({"cmd":"set","key":"num_coins","value":1.5})", R"("value" must be a whole number, not 1.5)"},
        {R"({"cmd":"set","key":"num_coins","value":"5"})", R"("value" must be a whole number)"},
        {R"({"cmd":"load","level":"Levels/1","screen":[9223372036854775808,100]})",
         R"("screen" width must be from 1 to 16384, not 9223372036854775808)"},
        {R"({"cmd":"load","level":"Levels/1","screen":[100,18446744073709551615]})",
         R"("screen" height must be from 1 to 16384, not 18446744073709551615)"},
        {R"({"cmd":"load","level":"Levels/1","screen":[0,100]})",
         R"("screen" width must be from 1 to 16384, not 0)"},
        {R"({"cmd":"load","level":"Levels/1","seed":-1})",
         R"("seed" must be from 0 to 18446744073709551615, not -1)"},
        {R"({"cmd":"load","level":"Levels/1","seed":2.5})", R"("seed" must be a whole number, not 2.5)"},
        {R"({"cmd":"load","level":"Levels/1","seed":1e30})", R"("seed" must be a whole number, not 1e+30)"},
        {R"({"cmd":"tap","cell":[18446744073709551615,0]})",
         R"(cell [18446744073709551615, 0] of "cell" is off the 2 x 2 board)"},
        {R"({"cmd":"tap","cell":[-9223372036854775808,0]})",
         R"(cell [-9223372036854775808, 0] of "cell" is off the 2 x 2 board)"},
        {R"({"cmd":"drag","from":[0,9223372036854775808],"to":[0,0]})",
         R"(cell [0, 9223372036854775808] of "from" is off the 2 x 2 board)"},
        {R"({"cmd":"drag","from":[0,0],"to":[2,1]})", R"(cell [2, 1] of "to" is off the 2 x 2 board)"},
        {R"({"cmd":"tap","cell":[0.5,0]})", R"("cell" must be a cell [x, y] of whole numbers)"},
        {R"({"cmd":"advance","seconds":1e300})", R"("seconds" must be above 0 and at most 3600, not 1e+300)"},
        {R"({"cmd":"advance","seconds":18446744073709551615})",
         R"("seconds" must be above 0 and at most 3600, not 18446744073709551615)"},
        {R"({"cmd":"advance","seconds":-1})", R"("seconds" must be above 0 and at most 3600, not -1)"},
        {R"({"cmd":"advance","seconds":0})", R"("seconds" must be above 0 and at most 3600, not 0)"},
    };
    // The cases share one runner and one level. The refused loads must leave that level in place,
    // since the later tap and drag messages name its 2 x 2 board.
    for (const auto& [line, message] : cases) {
        const Json answer = Json::parse(runner->HandleLine(line));
        EXPECT_FALSE(answer["ok"].get<bool>()) << line;
        EXPECT_EQ(answer.value("error", ""), message) << line;
        EXPECT_EQ(answer["state"]["time"], 0.0) << line << ": a refused command runs no frame";
    }
    // None of the refused set commands may have reached the stored settings.
    EXPECT_EQ(Send({{"cmd", "settings"}})["settings"], settingsBefore);
    // The level of the first load is still the one in play.
    EXPECT_EQ(Send({{"cmd", "state"}})["state"]["width"], 2);
}

TEST_F(ScenarioTest, ASeedAboveTwoToTheSixtyThirdIsTakenAndRepeats) {
    const Json level = Json::parse(Lumora::Engine::Resources::LoadText("Levels/3").value());
    // The two seeds are 2^63, the first value that no longer fits a signed 64-bit integer, and
    // 2^64 - 1, the largest seed allowed.
    for (const std::uint64_t seed : {9223372036854775808ull, 18446744073709551615ull}) {
        const Json first = Load(level, seed)["state"];
        EXPECT_EQ(Load(level, seed)["state"]["cells"], first["cells"]) << seed;
        // Repeating alone would also hold if the seed were ignored. A board that differs from the
        // one for seed 1 shows that the value reaches the random choices.
        EXPECT_NE(Load(level, 1)["state"]["cells"], first["cells"]) << seed;
    }
}

TEST_F(ScenarioTest, SettingsAreSeededAndStored) {
    // No level is loaded here: a new runner already answers with seeded settings, and set works
    // without a level as well.
    Json settings = Send({{"cmd", "settings"}})["settings"];
    EXPECT_EQ(settings["sound_enabled"], 1);
    EXPECT_EQ(settings["music_enabled"], 1);
    EXPECT_TRUE(settings.contains("num_coins"));
    EXPECT_TRUE(Send({{"cmd", "set"}, {"key", "num_coins"}, {"value", 77}})["ok"].get<bool>());
    EXPECT_EQ(Send({{"cmd", "settings"}})["settings"]["num_coins"], 77);
}

// The configuration a load gives is the one the game starts with: it seeds what is not stored yet,
// and a stored value stays.
TEST_F(ScenarioTest, TheLoadedConfigurationSeedsOnlyTheStoredSettingsAFirstStartLacks) {
    // Neither number is meant to match a default, so finding them in the settings shows that they
    // came from this configuration.
    const Json config = {{"initialCoins", 4321}, {"maxLives", 7}};
    const Json level = LevelFromPicture({"R G B", "G B R", "B R G"});

    Json answer = Send({{"cmd", "load"}, {"level", level}, {"config", config}});
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    Json settings = Send({{"cmd", "settings"}})["settings"];
    EXPECT_EQ(settings["num_coins"], 4321);
    EXPECT_EQ(settings["num_lives"], 7);
    EXPECT_EQ(settings["sound_enabled"], 1);

    // A new runner takes the place of a fresh start. The coins are set before the load, so the
    // configuration finds one setting stored and the lives still lacking.
    runner = std::make_unique<Lumora::App::ScenarioRunner>();
    ASSERT_TRUE(Send({{"cmd", "set"}, {"key", "num_coins"}, {"value", 0}})["ok"].get<bool>());
    answer = Send({{"cmd", "load"}, {"level", level}, {"config", config}});
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    settings = Send({{"cmd", "settings"}})["settings"];
    // Zero is a stored value like any other. A test for "not zero" in place of "present" would put
    // 4321 here.
    EXPECT_EQ(settings["num_coins"], 0) << "a stored value is kept";
    EXPECT_EQ(settings["num_lives"], 7);

    // A later load of another configuration finds the settings already there.
    answer = Send({{"cmd", "load"}, {"level", level}, {"config", {{"initialCoins", 99}, {"maxLives", 1}}}});
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    settings = Send({{"cmd", "settings"}})["settings"];
    EXPECT_EQ(settings["num_coins"], 0);
    EXPECT_EQ(settings["num_lives"], 7);
}

// Built without the fixture because this runner needs a data directory of its own, where the
// settings are written to a file.
TEST(ScenarioSettingsFileTest, ASetWhoseWriteFailsAnswersTheErrorAndAWorkingWriteSavesIt) {
    Lumora::RegisterBuiltInResources();
    Lumora::Engine::Testing::TempDirectory data;
    Lumora::App::ScenarioRunner runner(data.Path().native());
    // The hook is asked at each step of an atomic write: an error number makes that step fail and
    // 0 lets it go on. Here just the Write step fails, as on a full disk.
    Lumora::Engine::SetAtomicFaultHookForTests([](Lumora::Engine::AtomicStep step) {
        return step == Lumora::Engine::AtomicStep::Write ? ENOSPC : 0;
    });
    const Json failed = Json::parse(runner.HandleLine(R"({"cmd":"set","key":"num_coins","value":5})"));
    // The hook is global to the process, so it is taken out before the checks. Left in, it would
    // break the second set below and the file writes of later tests.
    Lumora::Engine::SetAtomicFaultHookForTests(nullptr);
    EXPECT_FALSE(failed["ok"].get<bool>());
    // The message has to say that the value holds for this run, name the file and give the
    // system's reason. A write that keeps failing is tried three times before the error is
    // reported.
    EXPECT_EQ(failed.value("error", ""),
              "\"num_coins\" is not saved (it holds for this run only): cannot write \"" +
                  (data.Path() / "settings.json").native() +
                  "\": writing failed 3 times, last with: No space left on device");
    // The same value again is written once writing works.
    EXPECT_TRUE(
        Json::parse(runner.HandleLine(R"({"cmd":"set","key":"num_coins","value":5})"))["ok"].get<bool>());
    // The file itself is read, since an answer of ok alone would not prove that the value reached
    // the disk. The second set uses a value the runner already holds, so skipping unchanged values
    // would leave the file without it.
    EXPECT_THAT(Lumora::Engine::Testing::ReadFile(data / "settings.json"),
                testing::HasSubstr("\"num_coins\": 5"));
}

// The limit is on the line as read, not on what is kept of it: a line of the limit is a command.
TEST_F(ScenarioTest, ALineOfTheLimitIsReadAndOneByteMoreEndsTheRun) {
    // The start of a valid command whose last string is still open. The padding goes inside that
    // string, so the line can have any length and still parse.
    const std::string command = R"({"cmd":"settings","pad":")";
    const std::size_t limit = Lumora::App::ScenarioRunner::MaxLineBytes;
    // Two bytes are kept back for the closing quote and brace, which brings the line to exactly
    // the limit; the ASSERT below confirms the sum.
    const std::string longest = command + std::string(limit - command.size() - 2, 'x') + "\"}";
    ASSERT_EQ(longest.size(), limit);
    // Three lines: one of exactly the limit, the same with a trailing space and so one byte over,
    // and a short valid command. A trailing space means nothing in JSON, so the second line can
    // fail for its raw length alone.
    std::istringstream in(longest + "\n" + longest + " \n" +
                          R"({"cmd":"settings"})"
                          "\n");
    std::ostringstream out;
    // The over-long line ends the run with status 1, though the first line was answered normally.
    EXPECT_EQ(runner->Run(in, out), 1);
    std::istringstream answers(out.str());
    std::string line;
    ASSERT_TRUE(std::getline(answers, line));
    // The text shown on failure is cut to 200 characters, because lines here can be megabytes
    // long.
    EXPECT_TRUE(Json::parse(line)["ok"].get<bool>()) << line.substr(0, 200);
    ASSERT_TRUE(std::getline(answers, line));
    // 8388608 is 8 * 1024 * 1024, the limit in bytes as the message spells it out.
    EXPECT_THAT(Json::parse(line).value("error", ""), testing::HasSubstr("longer than the 8388608 bytes"));
    // The short command after the over-long line would give a third answer if the runner went on
    // reading.
    EXPECT_FALSE(std::getline(answers, line)) << "nothing is read after the over-long line";
}

// A swap in row 1 that the board refuses: nothing lines up.
TEST_F(ScenarioTest, ARefusedSwapGoesOutAndBackInThreeTenthsOfASecondWithErrorAndNoMoveSpent) {
    Load(LevelFromPicture({"R G B O", "G B O R", "B O R G"}));
    ASSERT_TRUE(Send({{"cmd", "start"}})["ok"].get<bool>());
    const Json drag = Send({{"cmd", "drag"}, {"from", {0, 0}}, {"to", {1, 0}}});
    EXPECT_FALSE(drag["accepted"].get<bool>());
    // The whole list is compared, so the refusal plays the error sound once and no match sound
    // with it.
    EXPECT_EQ(Sounds(drag["state"]), (std::vector<std::string>{"Error"}));
    EXPECT_EQ(drag["state"]["limit"], 20);
    // The clock is read from the drag's answer, which comes after the drag's own frames; the time
    // still to run can therefore be at most the full 0.3 s. The 1e-9 allows for rounding in the
    // sum of frame times.
    const double start = drag["state"]["time"].get<double>();
    const Json settled = Send({{"cmd", "settle"}});
    EXPECT_TRUE(settled["settled"].get<bool>());
    // The drag's own frames count towards the 0.3 s, so the animation ends within 0.3 s of the press.
    EXPECT_LE(settled["state"]["time"].get<double>() - start, 0.3 + 1e-9);
    // Red and green are back where the picture had them, so the board as well as the move count is
    // unchanged.
    EXPECT_EQ(Cell(settled["state"], 0, 0)["tile"]["color"], "Red");
    EXPECT_EQ(Cell(settled["state"], 1, 0)["tile"]["color"], "Green");
    EXPECT_TRUE(EventsOf(settled["state"], "event").empty());
}

TEST_F(ScenarioTest, AnAcceptedSwapSpendsAMoveExplodesTheLineRefillsAndSettles) {
    Load(LevelFromPicture({"R G R O", "B R O G", "O B G B"}));
    Send({{"cmd", "start"}});
    // Moving the red at [1, 1] up into the gap of "R G R" makes three reds in the top row.
    const Json drag = Send({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}});
    ASSERT_TRUE(drag["accepted"].get<bool>()) << drag.dump();
    // The move is already spent in the drag's own answer, 20 to 19, before the line has been
    // resolved by settling.
    EXPECT_EQ(drag["state"]["limit"], 19);
    const auto moveEvents = EventsOf(drag["state"], "event");
    ASSERT_FALSE(moveEvents.empty());
    EXPECT_EQ(moveEvents.front()["name"], "MoveSpentEvent");

    const Json settled = Send({{"cmd", "settle"}});
    ASSERT_TRUE(settled["settled"].get<bool>());
    const Json& state = settled["state"];
    EXPECT_GT(state["score"].get<int>(), 0);
    EXPECT_FALSE(state["inputLocked"].get<bool>());
    // The picture has no holes, so a null tile here would be a gap that the refill did not close.
    for (const Json& cell : state["cells"]) {
        EXPECT_FALSE(cell["tile"].is_null());
    }
    const auto sounds = Sounds(state);
    // Three is the lower bound set by the line itself; candies matched by the refill add their own
    // sounds.
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "CandyMatch"), 3);
    // Cascades are numbered from 0, so the match made by the swap is cascade 0 and must be
    // reported even if no further one follows.
    bool cascadeZero = false;
    for (const Json& event : EventsOf(state, "event")) {
        if (event["name"] == "CascadeMatchEvent" && event["value"] == 0) {
            cascadeZero = true;
        }
    }
    EXPECT_TRUE(cascadeZero);
}

// One row of the table below: a board, the swap that completes a shape on it, and the special
// candy the shape must leave.
struct SpecialCase {
    const char* name;
    std::vector<std::string> picture;
    // The cells are vectors so that they turn straight into the [x, y] arrays of the drag command.
    std::vector<int> from;
    std::vector<int> to;
    int column; // where the special candy stands once the board is still
    const char* tileClass;
    // The null pointer marks shapes whose candy has no direction to check, and the test then skips
    // the colour as well.
    const char* direction; // of a striped candy, else null
};

// Each picture has no line until its one swap completes the shape. A horizontal line keeps its special
// candy in the pressed tile's cell; a vertical one lets it fall within its column.
TEST_F(ScenarioTest, LinesOfFourAndFiveAndTAndLShapesLeaveTheirSpecialCandies) {
    // In the first case the red at [2, 1] moves up and row 0 becomes R R R R. In the T case the
    // red at [1, 0] moves down into [1, 1], which fills row 1 from x = 0 to 2 and column 1 from y
    // = 1 to 3. In both striped cases the direction is across the line: a horizontal four leaves
    // "Vertical" and a vertical four "Horizontal".
    const std::vector<SpecialCase> cases{
        {"horizontal four made by a vertical swap",
         {"R R G R", "B G R O", "O B O B"},
         {2, 1},
         {2, 0},
         2,
         "StripedCandy",
         "Vertical"},
        {"vertical four made by a horizontal swap",
         {"G R B O", "B R O G", "O G R B", "B R G O"},
         {2, 2},
         {1, 2},
         1,
         "StripedCandy",
         "Horizontal"},
        {"five in a row", {"R R G R R", "B O R O B", "O B O B G"}, {2, 1}, {2, 0}, 2, "ColorBomb", nullptr},
        {"T shape", {"G R B O", "R B R G", "O R O B", "B R G O"}, {1, 0}, {1, 1}, 1, "WrappedCandy", nullptr},
        {"L shape", {"R G B O", "G R R B", "R O G O", "R B O G"}, {0, 0}, {0, 1}, 0, "WrappedCandy", nullptr},
    };
    for (const SpecialCase& c : cases) {
        // Adds the case's name to any failure below, since the same checks run for each shape.
        SCOPED_TRACE(c.name);
        // Loading replaces the level before, so one runner can play the cases in turn.
        Load(LevelFromPicture(c.picture));
        Send({{"cmd", "start"}});
        const Json drag = Send({{"cmd", "drag"}, {"from", c.from}, {"to", c.to}});
        ASSERT_TRUE(drag["accepted"].get<bool>()) << drag.dump();
        const Json state = Send({{"cmd", "settle"}})["state"];
        std::vector<Json> specials;
        int foundColumn = -1;
        for (int y = 0; y < state["height"].get<int>(); ++y) {
            for (int x = 0; x < state["width"].get<int>(); ++x) {
                const Json& tile = Cell(state, x, y)["tile"];
                // Anything that is not a plain candy counts. The pictures contain no blocks or
                // special candies, so whatever is found was made during play.
                if (!tile.is_null() && tile["class"] != "Candy") {
                    specials.push_back(tile);
                    foundColumn = x;
                }
            }
        }
        // Exactly one is required, and that also makes foundColumn meaningful: with two, it would
        // hold the column of the last one scanned. The row is not compared because a candy from a
        // vertical line may have fallen.
        ASSERT_EQ(specials.size(), 1u) << state["cells"].dump();
        EXPECT_EQ(specials[0]["class"], c.tileClass);
        EXPECT_EQ(foundColumn, c.column);
        if (c.direction != nullptr) {
            EXPECT_EQ(specials[0]["direction"], c.direction);
            EXPECT_EQ(specials[0]["color"], "Red");
        }
    }
}

TEST_F(ScenarioTest, CratesNextToAMatchLoseOneLayerPerNeighbouringMatchedCandy) {
    // The crate below the left end of the line touches one matched candy.
    Load(LevelFromPicture({"R G R O", "C3 R O G", "O B G B"}));
    Send({{"cmd", "start"}});
    ASSERT_TRUE(Send({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}})["accepted"].get<bool>());
    const Json state = Send({{"cmd", "settle"}})["state"];
    const Json& crate = Cell(state, 0, 1)["tile"];
    ASSERT_FALSE(crate.is_null());
    EXPECT_EQ(crate["class"], "WoodenCrate");
    // The crate starts with three layers. Only the matched candy at [0, 0] touches it, since the
    // tile on its right is the green that was swapped down, so it goes from 3 to 2.
    EXPECT_EQ(crate["layer"], 2);
    const auto sounds = Sounds(state);
    // One sound for one hit; a second hit from another matched candy would be counted here even if
    // the layer were right by chance.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "WoodenCrate"), 1);
}

TEST_F(ScenarioTest, AStripedCandyInAMatchFiresItsWholeRow) {
    // Rh at (0,0) joins the red line; its blast clears the whole top row, crate included.
    Load(LevelFromPicture({"Rh R G B O", "G B R O G", "B O G B O"}));
    Send({{"cmd", "start"}});
    ASSERT_TRUE(Send({{"cmd", "drag"}, {"from", {2, 1}}, {"to", {2, 0}}})["accepted"].get<bool>());
    const Json state = Send({{"cmd", "settle"}})["state"];
    const auto sounds = Sounds(state);
    // The striped candy is part of the line and also stands in the row it clears, yet it may fire
    // just once.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "LineVerticalHorizontal"), 1);
    // Five tiles of the row plus nothing else: five CandyMatch sounds from the blast walk.
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "CandyMatch"), 5);
}

TEST_F(ScenarioTest, CascadesAreCountedFromZeroAndTheSecondEarnsAGood) {
    // Unbreakable blocks cap every column, so nothing spawns and the falls alone line up each cascade.
    Load(LevelFromPicture(
        {"U U U U U", "B B R G P", "O B P B O", "O G R G B", "G G B R R", "O P B R B", "B O P O G"}));
    Send({{"cmd", "start"}});
    // The swap stacks three reds in column 3 (cascade 0). The blue that falls there makes three
    // blues in row 5 (1), the fall after that three greens in row 4 (2), and the next fall three
    // oranges in column 0, rows 3 to 5 (3). Changing a single tile of the picture can break this
    // chain.
    ASSERT_TRUE(Send({{"cmd", "drag"}, {"from", {2, 3}}, {"to", {3, 3}}})["accepted"].get<bool>());
    const Json state = Send({{"cmd", "settle"}})["state"];
    std::vector<int> cascades;
    std::vector<std::string> compliments;
    // Holds how many cascade events had been recorded when the compliment appeared, which places
    // it in the sequence without comparing times.
    int complimentAtCascade = -1;
    // The loop depends on the events being in the order they happened, because cascades.size() is
    // read at the moment a compliment is met.
    for (const Json& event : state["events"]) {
        if (event["kind"] == "event" && event["name"] == "CascadeMatchEvent") {
            cascades.push_back(event["value"].get<int>());
        } else if (event["kind"] == "compliment") {
            compliments.push_back(event["type"].get<std::string>());
            complimentAtCascade = static_cast<int>(cascades.size());
        }
    }
    EXPECT_EQ(cascades, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(compliments, (std::vector<std::string>{"Good"}));
    // Two events were already there, those of cascades 0 and 1, so the compliment belongs to the
    // pass that then reports cascade 2.
    EXPECT_EQ(complimentAtCascade, 2) << "shown in the pass of the second cascade, before its event";
    // The counter equals the number of the last cascade, 3, not the number of matches, which is 4.
    EXPECT_EQ(state["consecutiveCascades"], 3);
}

TEST_F(ScenarioTest, TheSameScenarioGivesTheSameAnswersForTheSameSeed) {
    // Each call builds its own runner, so the two plays share no level, settings or random state.
    // Answers are kept as raw text, which makes the comparison cover times, events and key order
    // as well as the board.
    const auto play = [](std::uint64_t seed) {
        Lumora::App::ScenarioRunner local;
        std::vector<std::string> answers;
        const Json level = Json::parse(Lumora::Engine::Resources::LoadText("Levels/2").value());
        answers.push_back(local.HandleLine(Json{{"cmd", "load"}, {"level", level}, {"seed", seed}}.dump()));
        answers.push_back(local.HandleLine(R"({"cmd":"start"})"));
        // The same two swaps are tried in each round whether or not the board accepts them. A
        // refusal is an answer like any other and has to repeat too.
        for (int i = 0; i < 6; ++i) {
            const Json state = Json::parse(local.HandleLine(R"({"cmd":"state"})"))["state"];
            (void)state;
            answers.push_back(local.HandleLine(R"({"cmd":"drag","from":[3,5],"to":[3,6]})"));
            answers.push_back(local.HandleLine(R"({"cmd":"settle"})"));
            answers.push_back(local.HandleLine(R"({"cmd":"drag","from":[4,0],"to":[5,0]})"));
            answers.push_back(local.HandleLine(R"({"cmd":"settle"})"));
        }
        return answers;
    };
    EXPECT_EQ(play(5), play(5));
}

} // namespace

namespace {

// Runs the built program as a separate process and returns what it prints. The single quotes keep
// a path with spaces in one piece, and /dev/null as input stops the program from waiting on the
// terminal. If the pipe cannot be opened the result is empty, which the caller checks.
std::string RunScript(const std::string& file) {
    const std::string command = std::string("'") + LUMORA_BINARY + "' script '" + file + "' </dev/null";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t read = 0;
        // fread gives 0 at the end of the output. Each block is appended with its length, since
        // the buffer has no closing zero byte.
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, read);
        }
        // pclose waits for the process and returns its status, so this also checks that the script
        // ended without an error.
        EXPECT_EQ(::pclose(pipe), 0);
    }
    return output;
}

TEST(ScriptCommandTest, AScenarioFileGivesTheSameAnswersOnEveryRun) {
    const std::string file = std::string(LUMORA_TEST_DIR) + "/fixtures/level2_moves.jsonl";
    const std::string first = RunScript(file);
    const std::string second = RunScript(file);
    // Two empty outputs would compare equal, so an empty one has to be ruled out first.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    std::vector<Json> answers;
    std::size_t start = 0;
    // Cuts the output at each line break and parses the pieces one by one. Text after the last
    // line break would not be parsed, so each answer has to end its line.
    for (std::size_t end = first.find('\n'); end != std::string::npos; end = first.find('\n', start)) {
        answers.push_back(Json::parse(first.substr(start, end - start)));
        start = end + 1;
    }
    // An ASSERT, because the checks below read answers up to index 8.
    ASSERT_EQ(answers.size(), 9u);
    for (const Json& answer : answers) {
        EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump().substr(0, 300);
    }
    EXPECT_TRUE(answers[2]["accepted"].get<bool>());
    EXPECT_TRUE(answers[3]["settled"].get<bool>());
    EXPECT_GT(answers[8]["state"]["score"].get<int>(), 0);
}

} // namespace

namespace {

// Two separate processes share nothing but the directory, so a value the second one sees must have
// been read from disk.
TEST(ScriptCommandTest, StoredSettingsOutliveTheRunInTheDataDirectory) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lumora_script_data_" + std::to_string(::getpid()));
    // An earlier process with the same id may have left its directory behind, and a stored value
    // in it would spoil the test.
    std::filesystem::remove_all(dir);
    const auto run = [&dir](const std::string& lines) {
        // The script file lies beside the data directory, not in it, so the program finds nothing
        // there that it did not store itself.
        const std::filesystem::path input = dir.string() + ".in";
        // The stream is a temporary that closes at the end of this statement, so the lines are
        // fully written before the program opens the file.
        std::ofstream(input) << lines;
        const std::string command = std::string("'") + LUMORA_BINARY + "' script --data-dir '" +
                                    dir.string() + "' '" + input.string() + "' </dev/null";
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            std::size_t read = 0;
            while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
                output.append(buffer, read);
            }
            ::pclose(pipe);
        }
        std::filesystem::remove(input);
        return output;
    };
    const std::string first = run(R"({"cmd":"set","key":"num_coins","value":1234})"
                                  "\n");
    EXPECT_NE(first.find("\"ok\":true"), std::string::npos) << first;
    const std::string second = run(R"({"cmd":"settings"})"
                                   "\n");
    // The second run gets one command and so prints one answer. parse accepts the line break after
    // it but would throw on a second answer.
    const Json settings = Json::parse(second)["settings"];
    EXPECT_EQ(settings["num_coins"], 1234) << "seeding keeps a stored value";
    EXPECT_EQ(settings["sound_enabled"], 1);
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

// Opening a named pipe for reading normally blocks until something opens it for writing. Nothing
// does so here, so a load that simply opened the path would hang the test instead of failing it.
TEST_F(ScenarioTest, ALevelPathThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("lumora_level_fifo_" + std::to_string(::getpid()));
    // mkfifo fails if the path already exists, so a leftover from an earlier process with the same
    // id is removed first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Json answer = Send({{"cmd", "load"}, {"level", fifo.string()}});
    // Removed before the checks, so the pipe is gone whatever their outcome.
    std::filesystem::remove(fifo);
    EXPECT_FALSE(answer["ok"].get<bool>());
    EXPECT_NE(answer["error"].get<std::string>().find("not a regular file"), std::string::npos)
        << answer["error"];
}

} // namespace
