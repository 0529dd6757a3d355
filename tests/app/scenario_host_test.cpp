// A game played through the scenario runner under a host object: the host sees the bridge's questions
// in order, the level it gives is played, the first accepted swap reports the boosters and the life
// once, and a host that answers badly never stops the game.

#include "app/scenario/scenario_runner.h"
#include "engine/resources.h"
#include "game/common/board_fixture.h"
#include "game/invokers/host_construction_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Lumora::Testing::LevelFromPicture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Refers to the shared list of the questions the bridge asks while it is constructed, in order.
// Tests below also use positions in that order.
const std::vector<std::string>& ConstructionCalls = Lumora::Testing::HostConstructionCalls;

// Two swaps apart: red at the left, yellow at the right, each lining up three in the top row.
const Json OneSwapLevel = LevelFromPicture({"R G R O Y P Y B", "B R O G P Y B O", "O B G B G O P G"});

// Answers every question asked at construction. The three power-up counts differ, so a count
// stored under the wrong key would show. There is no getLevelFileContents here: the host then
// gives the "level" of the load command as text. The win, loss and backToGame methods have no
// answers either, yet their calls are still recorded.
Json FullHost() {
    return {{"getLevel", 2},
            {"getSoftCurrency", 1200},
            {"getHardCurrency", 45},
            {"getOutOfMovesPrice", 9},
            {"getOutOfMovesCurrency", "premium"},
            {"getLanguage", "de"},
            {"getLocalizedEventName", "Spring"},
            {"getShovelPowerUpCount", 2},
            {"getRakePowerUpCount", 0},
            {"getGlovesPowerUpCount", 6},
            {"canUseQAMenu", false},
            {"consumeSelectedBoosters", true},
            {"consumeLife", true}};
}

// Unlike ScenarioGameTest, this fixture gathers no events over commands: the helpers read a single
// answer, so a test can tell which command caused a host call.
class ScenarioHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lumora::RegisterBuiltInResources();
        runner = std::make_unique<Lumora::App::ScenarioRunner>();
    }

    // Passes the command as one line of JSON text, as the protocol takes it, and does not check
    // "ok", so that failing loads can be examined too.
    Json Send(const Json& command) { return Json::parse(runner->HandleLine(command.dump())); }

    // For loads that must succeed; the message is cut to 2000 characters because an answer carries
    // the whole board.
    Json LoadWithHost(const Json& host, const Json& level = OneSwapLevel) {
        Json answer = Send({{"cmd", "load"}, {"level", level}, {"host", host}});
        EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump().substr(0, 2000);
        return answer;
    }

    // The answer must hold a "state": indexing a const Json does not add a missing key. The answer
    // to a load that fails with no game left has none and must not be passed here.
    static std::vector<Json> Of(const Json& answer, const std::string& kind) {
        std::vector<Json> found;
        for (const Json& event : answer["state"]["events"]) {
            if (event["kind"] == kind) {
                found.push_back(event);
            }
        }
        return found;
    }
    // Lists calls in the order made, whether the host answered them or threw, since both are
    // recorded as "host" events.
    static std::vector<std::string> HostMethods(const Json& answer) {
        std::vector<std::string> methods;
        for (const Json& event : Of(answer, "host")) {
            methods.push_back(event["method"].get<std::string>());
        }
        return methods;
    }
    static std::vector<std::string> Logged(const Json& answer) {
        std::vector<std::string> lines;
        for (const Json& event : Of(answer, "log")) {
            lines.push_back(event["text"].get<std::string>());
        }
        return lines;
    }

    std::unique_ptr<Lumora::App::ScenarioRunner> runner;
};

TEST_F(ScenarioHostTest, TheHostSeesTheBridgesQuestionsThenTheLevelAndTheFirstSwapOnce) {
    const Json loaded = LoadWithHost(FullHost());
    std::vector<std::string> expected = ConstructionCalls;
    // The game scene's start asks whether the QA menu is allowed before it asks for the level.
    expected.push_back("canUseQAMenu");
    // Asked last, so the final host event of the load below is the one that holds the level.
    expected.push_back("getLevelFileContents");
    EXPECT_EQ(HostMethods(loaded), expected);
    const Json level = Of(loaded, "host").back();
    // The result is a string of JSON. It is parsed before the comparison so that spacing and key
    // order do not matter.
    EXPECT_EQ(Json::parse(level["result"].get<std::string>()), OneSwapLevel) << "the level, as text";
    EXPECT_EQ(loaded["state"]["width"], 8);
    // With every question answered properly there is no exception or fallback to log.
    EXPECT_TRUE(Logged(loaded).empty()) << loaded["state"]["events"].dump();

    const Json settings = Send({{"cmd", "settings"}})["settings"];
    // The host's soft currency is stored as coins and its hard currency as diamonds; power-ups 0,
    // 1 and 2 are the shovel, the rake and the gloves.
    EXPECT_EQ(settings["num_coins"], 1200);
    EXPECT_EQ(settings["num_diamonds"], 45);
    EXPECT_EQ(settings["num_powerUps_0"], 2);
    EXPECT_EQ(settings["num_powerUps_1"], 0);
    EXPECT_EQ(settings["num_powerUps_2"], 6);

    Send({{"cmd", "start"}});
    const Json first = Send({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}});
    ASSERT_TRUE(first["accepted"].get<bool>());
    EXPECT_THAT(HostMethods(first), ElementsAre("consumeSelectedBoosters", "consumeLife"));
    // Index 1 is consumeLife, by the order just checked.
    const Json life = Of(first, "host")[1];
    ASSERT_EQ(life["args"].size(), 1u);
    EXPECT_TRUE(life["args"][0].is_number_float()) << "seconds since the start, as a float";
    EXPECT_EQ(life["result"], true);

    // The board must come to rest before the second swap, which lines up the three yellows in the
    // top row.
    ASSERT_TRUE(Send({{"cmd", "settle"}})["settled"].get<bool>());
    const Json second = Send({{"cmd", "drag"}, {"from", {5, 1}}, {"to", {5, 0}}});
    ASSERT_TRUE(second["accepted"].get<bool>());
    EXPECT_TRUE(HostMethods(second).empty()) << "once per game";
}

TEST_F(ScenarioHostTest, ANullLevelFromTheHostLoadsTheBuiltInLevelOfGetLevelWithAWarning) {
    Json host = FullHost();
    // An explicit null overrides the level text that the host would otherwise take from the load
    // command, so the game falls back to the number that getLevel gives, 2.
    host["getLevelFileContents"] = nullptr;
    const Json loaded = LoadWithHost(host);
    // Loads the same built-in level by name and without a host, to compare with. This replaces the
    // first game, but its answer was copied and stays usable.
    const Json builtIn = Send({{"cmd", "load"}, {"level", "Levels/2"}});
    EXPECT_EQ(loaded["state"]["width"], builtIn["state"]["width"]);
    EXPECT_EQ(loaded["state"]["goals"], builtIn["state"]["goals"]);
    EXPECT_THAT(Logged(loaded),
                ElementsAre("The host gave no level contents; the built-in level 2 is loaded"));
}

TEST_F(ScenarioHostTest, SuccessiveAnswersThrowsWrongTypesAndMissingMethodsFallBackToDefaults) {
    Json host = FullHost();
    // An array gives one answer per call. The bridge asks for the hard currency twice during
    // construction, so it gets 45 and then 46.
    host["getHardCurrency"] = Json::array({45, 46});
    host["getSoftCurrency"] = {{"throw", "java.lang.IllegalStateException: no wallet"}};
    host["getRakePowerUpCount"] = "three";
    host.erase("getLanguage");
    host["getShovelPowerUpCount"] = -4;
    const Json loaded = LoadWithHost(host);

    // The indices below are places in the construction order: 1 is getSoftCurrency, 2 and 9 are
    // getHardCurrency, 5 is getLanguage and 11 is getRakePowerUpCount.
    const std::vector<Json> calls = Of(loaded, "host");
    ASSERT_GE(calls.size(), 10u);
    EXPECT_EQ(calls[2]["result"], 45);
    EXPECT_EQ(calls[9]["result"], 46) << "the second answer of the array";
    EXPECT_EQ(calls[1]["error"], "java.lang.IllegalStateException: no wallet");
    // A call that throws records an "error" in place of a "result".
    EXPECT_FALSE(calls[1].contains("result"));
    EXPECT_EQ(calls[5]["error"], "java.lang.NoSuchMethodException: getLanguage");
    EXPECT_THAT(calls[11]["error"].get<std::string>(), HasSubstr("ClassCastException"));
    EXPECT_THAT(
        Logged(loaded),
        testing::IsSupersetOf({"Exception with calling getSoftCurrency on Android: "
                               "java.lang.IllegalStateException: no wallet",
                               "Exception with calling getLanguage on Android: "
                               "java.lang.NoSuchMethodException: getLanguage",
                               "The host answered -4 to getShovelPowerUpCount, which cannot be a count; 0 "
                               "is used"}));
    const Json settings = Send({{"cmd", "settings"}})["settings"];
    EXPECT_EQ(settings["num_coins"], 0);
    // The first answer, 45, is the one stored; the later 46 does not replace it.
    EXPECT_EQ(settings["num_diamonds"], 45);
    // The -4 was a number but not a possible count, so 0 is stored, the same value as for the
    // answer of the wrong type below.
    EXPECT_EQ(settings["num_powerUps_0"], 0);
    EXPECT_EQ(settings["num_powerUps_1"], 0);
}

TEST_F(ScenarioHostTest, AHostThatCannotAnswerIsRefusedAndThePreviousGameStays) {
    LoadWithHost(FullHost());
    // In turn: a host that is no object, an answer that is an object without "throw", an empty
    // array with nothing to give, and an array whose second entry throws a number where a text is
    // needed.
    const std::vector<std::pair<Json, std::string>> cases{
        {5, "\"host\" must be an object of host methods and their answers"},
        {{{"getLevel", {{"value", 1}}}}, "the host's answer to \"getLevel\" must be a value"},
        {{{"getLevel", Json::array()}}, "the host's answer to \"getLevel\" must be a value"},
        {{{"getLevel", Json::array({1, {{"throw", 2}}})}},
         "the host's answer to \"getLevel\" must be a value"},
    };
    for (const auto& [host, message] : cases) {
        const Json answer = Send({{"cmd", "load"}, {"level", "Levels/1"}, {"host", host}});
        EXPECT_FALSE(answer["ok"].get<bool>()) << host.dump();
        EXPECT_THAT(answer.value("error", ""), HasSubstr(message)) << host.dump();
        // The host is checked before the running game is given up, so the board is still the one
        // of OneSwapLevel, 8 wide.
        EXPECT_EQ(answer["state"]["width"], 8) << "the game of the last load goes on";
    }
}

TEST_F(ScenarioHostTest, AHostLevelThatCannotBePlayedFailsTheLoad) {
    Json host = FullHost();
    host["getLevelFileContents"] = "{\"width\": 0}";
    // The level in the command is playable, so the failure can only come from the host's text with
    // its width of 0.
    const Json answer = Send({{"cmd", "load"}, {"level", OneSwapLevel}, {"host", host}});
    EXPECT_FALSE(answer["ok"].get<bool>());
    EXPECT_THAT(answer.value("error", ""), HasSubstr("the host's level cannot be played"));
    EXPECT_FALSE(answer.contains("state"));
    // Nothing was loaded earlier in this test, so after the failed load there is no game whose
    // state could be given.
    EXPECT_FALSE(Send({{"cmd", "state"}})["ok"].get<bool>());
}

TEST_F(ScenarioHostTest, WithoutAHostTheStandaloneBridgeTakesALifeAtTheFirstSwap) {
    // Set before the load, so that the game starts with a known number of lives: 4, then 3 after
    // the swap.
    Send({{"cmd", "set"}, {"key", "num_lives"}, {"value", 4}});
    const Json loaded = Send({{"cmd", "load"}, {"level", OneSwapLevel}});
    ASSERT_TRUE(loaded["ok"].get<bool>());
    // The standalone bridge answers for itself, so no host events are recorded.
    EXPECT_TRUE(Of(loaded, "host").empty());
    EXPECT_EQ(Send({{"cmd", "settings"}})["settings"]["num_powerUps_0"], 1) << "one shovel";
    Send({{"cmd", "start"}});
    ASSERT_TRUE(Send({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}})["accepted"].get<bool>());
    EXPECT_EQ(Send({{"cmd", "settings"}})["settings"]["num_lives"], 3);
}

} // namespace

namespace {

// The host's view of the end of a game, to the hand-back: the report of the result, then "backToGame"
// once the post-game scene starts, and nothing after it.
class ScenarioHandBackTest : public ScenarioHostTest {
protected:
    // Joins the host calls of several answers. A call is reported in the answer to the command
    // during which it happened, so an ending may be spread over a press and the advance after it.
    std::vector<std::string> Calls(const std::vector<Json>& answers) {
        std::vector<std::string> methods;
        for (const Json& answer : answers) {
            for (const std::string& method : HostMethods(answer)) {
                methods.push_back(method);
            }
        }
        return methods;
    }
    Json Press(const std::string& button) {
        Json answer = Send({{"cmd", "press"}, {"button", button}});
        EXPECT_TRUE(answer["ok"].get<bool>()) << button << ": " << answer.value("error", "");
        return answer;
    }
};

TEST_F(ScenarioHandBackTest, AWinReportsWinWithTheGamesCountsThenCollectingHandsBack) {
    Json level = OneSwapLevel;
    // A goal of one point makes the first match win. The level is a copy, since the shared one is
    // const.
    level["goals"] = Json::array({{{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", 1}}});
    LoadWithHost(FullHost(), level);
    Send({{"cmd", "start"}});
    std::vector<Json> answers;
    answers.push_back(Send({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}}));
    answers.push_back(Send({{"cmd", "settle"}}));
    EXPECT_THAT(Calls(answers), ElementsAre("consumeSelectedBoosters", "consumeLife", "win"));
    const Json win = Of(answers.back(), "host").back();
    ASSERT_EQ(win["args"].size(), 3u);
    EXPECT_EQ(win["args"][0], 1) << "moves made";
    // The length is taken from the events because refills may cascade further. Announced values of
    // 2 and 3 would give 3, and no announcement leaves 0. Both answers are searched, as cascades
    // may fall in either.
    int longestCascade = 0;
    for (const Json& answer : answers) {
        for (const Json& event : Of(answer, "event")) {
            if (event["name"] == "CascadeMatchEvent") {
                longestCascade = std::max(longestCascade, event["value"].get<int>());
            }
        }
    }
    EXPECT_EQ(win["args"][1], longestCascade) << "the longest cascade announced";
    EXPECT_EQ(win["args"][2], 0) << "no power-up used";

    // The elements of a braced list are evaluated from left to right, so the button is pressed
    // before the time advances.
    answers = {Press("Collect"), Send({{"cmd", "advance"}, {"seconds", 2}})};
    EXPECT_THAT(Calls(answers), ElementsAre("backToGame"));
    // Five more seconds in the post-game scene must bring no second hand-back.
    answers = {Send({{"cmd", "advance"}, {"seconds", 5}})};
    EXPECT_TRUE(Calls(answers).empty()) << "the bridge has stopped listening";
    EXPECT_EQ(answers.back()["state"]["scene"], "PostGameScene");
}

TEST_F(ScenarioHandBackTest, LeavingThroughThePauseMenusExitReportsOneLossThenHandsBack) {
    LoadWithHost(FullHost());
    Send({{"cmd", "start"}});
    Send({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}});
    Send({{"cmd", "settle"}});
    // The first swap has already made its two calls on the host. Answers are kept from the last
    // press of Exit on, so those calls stay out of the list checked below.
    Press("Pause");
    Send({{"cmd", "settle"}});
    Press("Exit");
    Send({{"cmd", "settle"}});
    std::vector<Json> answers = {Press("Exit"), Send({{"cmd", "advance"}, {"seconds", 2}})};
    EXPECT_THAT(Calls(answers), ElementsAre("loss", "backToGame"));
    // Taken from the answer to the press itself: the loss is reported at once, before the scene
    // changes.
    const Json loss = Of(answers.front(), "host").front();
    ASSERT_EQ(loss["args"].size(), 2u);
    EXPECT_EQ(loss["args"][1], 0) << "no power-up used";
    EXPECT_EQ(answers.back()["state"]["scene"], "PostGameScene");
}

} // namespace
