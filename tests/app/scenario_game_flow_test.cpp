// One level's course through the scenario runner and the real game scene: the goals popup and the
// first-game how-to-play before play, a win with the last move, the limit used up with more moves
// bought at the host's price or given up, the pause button and the QA menu, and the hand-back to the
// host.

#include "app/scenario_game_fixture.h"
#include "game/common/board_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Lumora::Testing::LevelFromPicture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One swap lines up three reds in the top row: [1, 1] up to [1, 0].
Json OneSwapLevel(int limit, int scoreToReach, Json overrides = Json::object()) {
    Json fields = {
        {"limit", limit},
        {"goals", Json::array({{{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", scoreToReach}}})}};
    // Top-level keys given in overrides replace these fields whole, so an override of "goals"
    // would drop the score goal rather than add to it. Keys not set here, such as the star
    // thresholds, are added.
    fields.update(overrides);
    return LevelFromPicture({"R G R O Y P Y B", "B R O G P Y B O", "O B G B G O P G"}, fields);
}

// Any match reaches two stars and never three.
const Json TwoStars = {{"score1", 1}, {"score2", 2}, {"score3", 1000000}};

// The scripted answers of a host that allows buying moves: spendHardCurrency answers 36, which is
// the balance of 45 less the price of 9. The methods answered with null are listed all the same,
// because a method absent from the object answers with a NoSuchMethodException. Keys in extra
// replace the defaults, which is how a test turns the QA menu on.
Json Host(Json extra = Json::object()) {
    Json host = {{"getLevel", 1},
                 {"getSoftCurrency", 1200},
                 {"getHardCurrency", 45},
                 {"getOutOfMovesPrice", 9},
                 {"getOutOfMovesCurrency", "premium"},
                 {"getLanguage", "en"},
                 {"getLocalizedEventName", ""},
                 {"getShovelPowerUpCount", 1},
                 {"getRakePowerUpCount", 0},
                 {"getGlovesPowerUpCount", 0},
                 {"canUseQAMenu", false},
                 {"consumeSelectedBoosters", true},
                 {"consumeLife", true},
                 {"spendHardCurrency", 36},
                 {"trackSpentHCForExtraMoves", nullptr},
                 {"win", nullptr},
                 {"loss", nullptr},
                 {"backToGame", nullptr}};
    host.update(extra);
    return host;
}

// The helpers read the events that the base fixture gathers from each answer, so they look back
// over the whole test, across loads too. A test that wants one stretch must empty events first.
// The exact lists of popups below also rely on an event being reported in one answer and not again
// in the next.
class ScenarioGameFlowTest : public Lumora::Testing::ScenarioGameTest {
protected:
    // Without a host the "host" key is left out altogether rather than sent as null, and the game
    // then runs on the standalone bridge.
    void LoadAndStart(const Json& level, const Json& host = nullptr) {
        Json load = {{"cmd", "load"}, {"level", level}};
        if (!host.is_null()) {
            load["host"] = host;
        }
        Ok(load);
        Ok({{"cmd", "start"}});
    }
    // The one move of OneSwapLevel, let come to rest.
    void PlayTheSwap() {
        // Moves the red at [1, 1] up between the reds at [0, 0] and [2, 0]. The ASSERT macros
        // return from the function they stand in, so this helper must stay void.
        ASSERT_TRUE(Ok({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}})["accepted"].get<bool>());
        ASSERT_TRUE(Ok({{"cmd", "settle"}})["settled"].get<bool>());
    }
    // Goes through Send and not Ok, so that a test can read the error of a refused press. Presses
    // that must succeed are sent with Ok instead.
    Json Press(const std::string& button) { return Send({{"cmd", "press"}, {"button", button}}); }

    // Flattens the events of one kind to strings in the order they happened: host calls by method,
    // popups by path with "+" for opening and "-" for closing, so one popup shown and closed gives
    // "+Popups/X", "-Popups/X". Another kind may be asked for if its events carry a "name", as
    // "event" and "sound" do.
    std::vector<std::string> Named(const std::string& kind) const {
        std::vector<std::string> names;
        for (const Json& event : events) {
            if (event["kind"] != kind) {
                continue;
            }
            if (kind == "host") {
                names.push_back(event["method"].get<std::string>());
            } else if (kind == "popup") {
                names.push_back((event["open"].get<bool>() ? "+" : "-") + event["path"].get<std::string>());
            } else {
                names.push_back(event["name"].get<std::string>());
            }
        }
        return names;
    }
    // Keeps the whole event, so that the arguments can be checked as well as the number of calls.
    std::vector<Json> HostCalls(const std::string& method) const {
        std::vector<Json> calls;
        for (const Json& event : events) {
            if (event["kind"] == "host" && event["method"] == method) {
                calls.push_back(event);
            }
        }
        return calls;
    }
};

TEST_F(ScenarioGameFlowTest, PlayBeginsAfterTheGoalsPopupAndTheFirstGamesHowToPlay) {
    Ok({{"cmd", "load"}, {"level", OneSwapLevel(5, 100000)}});
    // A load alone stops at the goals popup: the scene is there, but play waits for the start
    // command, which passes through the popups.
    EXPECT_EQ(State()["scene"], "GameScene");
    EXPECT_FALSE(State()["gameStarted"].get<bool>());
    // Before play the board takes no drag.
    EXPECT_FALSE(Ok({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}})["accepted"].get<bool>());
    Ok({{"cmd", "start"}});
    const Json state = State();
    EXPECT_TRUE(state["gameStarted"].get<bool>());
    EXPECT_THAT(state["popups"], IsEmpty());
    // The order matters as well as the set: the how-to-play opens after the goals popup has
    // closed.
    EXPECT_THAT(Named("popup"),
                ElementsAre("+Popups/LevelGoalsPopup", "-Popups/LevelGoalsPopup",
                            "+Popups/Fullscreen/HowToPlayPopup", "-Popups/Fullscreen/HowToPlayPopup"));
    EXPECT_EQ(Settings()["started_a_game"], 1);

    // The second game goes from the goals straight to play.
    events = Json::array();
    // The same runner keeps its settings over a load, so started_a_game is already 1 here. The
    // events were emptied first, or the first game's popups would be in this list too.
    LoadAndStart(OneSwapLevel(5, 100000));
    EXPECT_THAT(Named("popup"), ElementsAre("+Popups/LevelGoalsPopup", "-Popups/LevelGoalsPopup"));
}

TEST_F(ScenarioGameFlowTest, AWinWithTheLastMoveOpensTheWinPopupStoresTheResultsAndAdvancesOnce) {
    // One move and a goal of one point: the swap spends the limit and meets the goal together, so
    // both endings are possible and the win must take precedence.
    LoadAndStart(OneSwapLevel(1, 1, TwoStars));
    PlayTheSwap();
    Json state = State();
    EXPECT_EQ(state["limit"], 0);
    EXPECT_TRUE(state["gameFinished"].get<bool>());
    EXPECT_THAT(state["popups"], ElementsAre("Popups/WinPopup")) << "not the out-of-moves popup";
    EXPECT_THAT(Named("event"), ::testing::Contains("WinEvent"));
    // The win moves next_level from 1 to 2 and stores the score and stars under keys that end in
    // the level's number.
    Json settings = Settings();
    EXPECT_EQ(settings["next_level"], 2);
    EXPECT_EQ(settings["level_score_1"], state["score"]);
    EXPECT_EQ(settings["level_stars_1"], 2);
    // The game is over: the board takes no more drags.
    EXPECT_FALSE(Ok({{"cmd", "drag"}, {"from", {5, 1}}, {"to", {5, 0}}})["accepted"].get<bool>());

    // The same level won again is no longer the next one: it advances nothing, and neither stars nor
    // the best score go down.
    Ok({{"cmd", "set"}, {"key", "level_stars_1"}, {"value", 3}});
    // Both stored values are now above what the replay earns: 3 stars against the 2 that TwoStars
    // gives, and a score far beyond one swap's.
    Ok({{"cmd", "set"}, {"key", "level_score_1"}, {"value", 999999}});
    LoadAndStart(OneSwapLevel(1, 1, TwoStars));
    PlayTheSwap();
    EXPECT_THAT(State()["popups"], ElementsAre("Popups/WinPopup"));
    settings = Settings();
    EXPECT_EQ(settings["next_level"], 2);
    EXPECT_EQ(settings["level_stars_1"], 3);
    EXPECT_EQ(settings["level_score_1"], 999999);
}

TEST_F(ScenarioGameFlowTest, ALostLevelSellsMoreMovesAtTheHostsPriceAndPlayGoesOn) {
    LoadAndStart(OneSwapLevel(1, 100000), Host());
    PlayTheSwap();
    EXPECT_THAT(State()["popups"], ElementsAre("Popups/NoMovesOrTimePopup"));
    // The game counts as finished while the offer is open; the purchase below turns this back to
    // false.
    EXPECT_TRUE(State()["gameFinished"].get<bool>());

    // The sound and the host calls are checked before any settle, so they must come while the
    // press itself is handled. The limit and the popups are read after the settle, once the offer
    // has closed.
    Ok({{"cmd", "press"}, {"button", "Play"}});
    EXPECT_THAT(Named("sound"), ::testing::Contains("CoinsPopButton")) << "the purchase is heard";
    ASSERT_EQ(HostCalls("spendHardCurrency").size(), 1u) << "premium: the host's diamonds";
    EXPECT_EQ(HostCalls("spendHardCurrency")[0]["args"], Json::array({9}));
    ASSERT_EQ(HostCalls("trackSpentHCForExtraMoves").size(), 1u);
    // The price paid and the number of moves bought.
    EXPECT_EQ(HostCalls("trackSpentHCForExtraMoves")[0]["args"], Json::array({9, 5}));
    EXPECT_TRUE(HostCalls("spendSoftCurrency").empty());
    ASSERT_TRUE(Ok({{"cmd", "settle"}})["settled"].get<bool>());
    const Json state = State();
    EXPECT_EQ(state["limit"], 5) << "numExtraMoves, set rather than added";
    EXPECT_FALSE(state["gameFinished"].get<bool>());
    EXPECT_THAT(state["popups"], IsEmpty());
    // The same 36 that the host answered to spendHardCurrency, now in the stored settings.
    EXPECT_EQ(Settings()["num_diamonds"], 36);
    // Play goes on.
    EXPECT_TRUE(Ok({{"cmd", "drag"}, {"from", {5, 1}}, {"to", {5, 0}}})["accepted"].get<bool>());
    // Running out of moves is not yet a loss for the host; it is reported when the player gives
    // up, as the next test shows.
    EXPECT_TRUE(HostCalls("loss").empty());
}

TEST_F(ScenarioGameFlowTest, GivingUpReportsOneLossThenHandsBackFromThePostGameScene) {
    LoadAndStart(OneSwapLevel(1, 100000), Host());
    PlayTheSwap();
    Ok({{"cmd", "press"}, {"button", "Exit"}});
    // Leaves time for the fade, after which the scene has changed and the hand-back is done.
    Ok({{"cmd", "advance"}, {"seconds", 2}});
    const Json state = State();
    EXPECT_EQ(state["scene"], "PostGameScene");
    EXPECT_TRUE(state["gameFinished"].get<bool>());
    EXPECT_THAT(state["popups"], IsEmpty());
    EXPECT_EQ(state["width"], 8) << "the board as it was left";
    // The host's record also holds the questions asked at loading and the calls of the first swap,
    // so the ending is filtered out of it. "win" is kept in the filter so that a stray win would
    // show up beside the loss.
    std::vector<std::string> ending;
    for (const std::string& method : Named("host")) {
        if (method == "win" || method == "loss" || method == "backToGame") {
            ending.push_back(method);
        }
    }
    EXPECT_THAT(ending, ElementsAre("loss", "backToGame"));
    EXPECT_THAT(Named("event"), ::testing::Contains("GameFinished"));
    // In the post-game scene a drag is an error, hence Send. A finished game still in the game
    // scene answers ok with "accepted" false.
    EXPECT_THAT(Send({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}})["error"].get<std::string>(),
                HasSubstr("post-game scene"));
}

// The fade to the post-game scene keeps the board's last popup on screen; a bot that settles after
// leaving must find the hand-back done, not a popup it can no longer press.
TEST_F(ScenarioGameFlowTest, ASettleAfterLeavingWaitsForTheChangeToThePostGameScene) {
    LoadAndStart(OneSwapLevel(5, 100000), Host());
    // Leaving takes two presses of Exit, the second in the popup that the first brings up. No
    // settle stands between the presses, so each must work without waiting for the board to come
    // to rest.
    Ok({{"cmd", "press"}, {"button", "Pause"}});
    Ok({{"cmd", "press"}, {"button", "Exit"}});
    Ok({{"cmd", "press"}, {"button", "Exit"}});
    const Json settled = Ok({{"cmd", "settle"}});
    EXPECT_TRUE(settled["settled"].get<bool>());
    EXPECT_EQ(settled["state"]["scene"], "PostGameScene");
    EXPECT_TRUE(settled["state"]["gameFinished"].get<bool>());
    EXPECT_THAT(settled["state"]["popups"], IsEmpty());
    EXPECT_THAT(Named("host"), ::testing::Contains("backToGame"));
}

TEST_F(ScenarioGameFlowTest, TheQAMenuExistsOnlyWhenTheHostAllowsItAndItsWinWins) {
    LoadAndStart(OneSwapLevel(10, 100000), Host());
    // The button is absent rather than disabled, so the press fails by name.
    EXPECT_THAT(Press("QA")["error"].get<std::string>(), HasSubstr("no button \"QA\""));

    LoadAndStart(OneSwapLevel(10, 100000), Host({{"canUseQAMenu", true}}));
    Ok({{"cmd", "press"}, {"button", "QA"}});
    EXPECT_THAT(State()["popups"], ElementsAre("Popups/QAPopup"));
    Ok({{"cmd", "press"}, {"button", "Win the level"}});
    ASSERT_TRUE(Ok({{"cmd", "settle"}})["settled"].get<bool>());
    const Json state = State();
    EXPECT_THAT(state["popups"], ElementsAre("Popups/WinPopup"));
    EXPECT_EQ(state["limit"], 10) << "won with the goal unmet and every move left";
    // The record spans both loads of this test, but the first game was never won, so one call is
    // expected.
    ASSERT_EQ(HostCalls("win").size(), 1u);
    // Moves made, longest cascade and power-ups used, all zero because no swap was played.
    EXPECT_EQ(HostCalls("win")[0]["args"], Json::array({0, 0, 0}));

    Ok({{"cmd", "press"}, {"button", "Collect"}});
    Ok({{"cmd", "advance"}, {"seconds", 2}});
    EXPECT_EQ(State()["scene"], "PostGameScene");
    // Nothing may be called on the host after the hand-back, so it must be the last entry.
    EXPECT_EQ(Named("host").back(), "backToGame");
}

TEST_F(ScenarioGameFlowTest, TheQAMenusMovesEntriesEndTheGameOnlyAtZero) {
    LoadAndStart(OneSwapLevel(2, 100000), Host({{"canUseQAMenu", true}}));
    Ok({{"cmd", "press"}, {"button", "QA"}});
    Ok({{"cmd", "press"}, {"button", "Decrease moves by 1"}});
    ASSERT_TRUE(Ok({{"cmd", "settle"}})["settled"].get<bool>());
    Json state = State();
    EXPECT_EQ(state["limit"], 1);
    EXPECT_THAT(state["popups"], IsEmpty());
    // The HUD gives the limit as the text drawn, while the state gives it as a number.
    EXPECT_EQ(state["hud"]["limit"], "1");

    Ok({{"cmd", "press"}, {"button", "QA"}});
    // Takes the limit from 1 to 0, which must open the same offer as a limit spent by swaps.
    Ok({{"cmd", "press"}, {"button", "Run out of moves"}});
    ASSERT_TRUE(Ok({{"cmd", "settle"}})["settled"].get<bool>());
    state = State();
    EXPECT_EQ(state["limit"], 0);
    EXPECT_THAT(state["popups"], ElementsAre("Popups/NoMovesOrTimePopup"));
}

TEST_F(ScenarioGameFlowTest, ThePauseButtonOpensAndClosesTheSettingsDuringPlay) {
    LoadAndStart(OneSwapLevel(5, 100000));
    Ok({{"cmd", "press"}, {"button", "Pause"}});
    // An open popup that waits for the player counts as settled, so settle returns true with the
    // settings still on screen.
    ASSERT_TRUE(Ok({{"cmd", "settle"}})["settled"].get<bool>());
    EXPECT_THAT(State()["popups"], ElementsAre("Popups/InGameSettingsPopup"));
    Ok({{"cmd", "press"}, {"button", "Pause"}});
    ASSERT_TRUE(Ok({{"cmd", "settle"}})["settled"].get<bool>());
    EXPECT_THAT(State()["popups"], IsEmpty());
}

TEST_F(ScenarioGameFlowTest, TheHudShowsTheLimitTheScoreTheStarsAndTheGoalsAsDrawn) {
    LoadAndStart(OneSwapLevel(5, 100000, {{"score1", 1}, {"score2", 2}, {"score3", 1000000}}));
    Json hud = State()["hud"];
    EXPECT_EQ(hud["limit"], "5");
    EXPECT_EQ(hud["score"], "0");
    EXPECT_EQ(hud["stars"], 0);
    ASSERT_EQ(hud["goals"].size(), 1u);
    // With 100000 points to reach, the goal stays unticked.
    EXPECT_FALSE(hud["goals"][0]["tick"].get<bool>());
    PlayTheSwap();
    hud = State()["hud"];
    EXPECT_EQ(hud["limit"], "4");
    // Compared with the state's own score rather than a fixed number, so the test does not depend
    // on how many points the swap and its cascades bring.
    EXPECT_EQ(hud["score"], std::to_string(State()["score"].get<int>()));
    EXPECT_EQ(hud["stars"], 2);
}

} // namespace

namespace {

// Mended fault: pressed before play, the pause button closed the goals popup, so that play never began;
// pressed after a win, it closed the win popup and let the player leave with a loss after the win.
TEST_F(ScenarioGameFlowTest, ThePauseButtonDoesNothingBeforePlayOrAfterTheEnd) {
    // One move and one point, so that a single swap later ends this game with a win.
    Ok({{"cmd", "load"}, {"level", OneSwapLevel(1, 1)}, {"host", Host()}});
    // Time passes without a start command: the goals popup gets to open, but play has not begun.
    Ok({{"cmd", "advance"}, {"seconds", 0.1}});
    Json pressed = Press("Pause");
    EXPECT_FALSE(pressed["ok"].get<bool>());
    EXPECT_THAT(pressed.value("error", ""), HasSubstr("before play has begun"));
    // A refused press still answers with the state, so the popup can be seen untouched in the same
    // answer.
    EXPECT_THAT(pressed["state"]["popups"], ElementsAre("Popups/LevelGoalsPopup"));
    Ok({{"cmd", "start"}});

    PlayTheSwap();
    ASSERT_THAT(State()["popups"], ElementsAre("Popups/WinPopup"));
    pressed = Press("Pause");
    EXPECT_FALSE(pressed["ok"].get<bool>());
    EXPECT_THAT(pressed.value("error", ""), HasSubstr("after the game has ended"));
    // Gives a popup that had begun to close the time to vanish, so that the check after it means
    // something.
    ASSERT_TRUE(Ok({{"cmd", "settle"}})["settled"].get<bool>());
    EXPECT_THAT(State()["popups"], ElementsAre("Popups/WinPopup"));
    EXPECT_TRUE(HostCalls("loss").empty());
}

} // namespace
