// Power-ups, pre-game boosters and the end-of-level award through the scenario runner and the real game
// scene: a HUD button arms a power-up, the next press on the board applies it (or drops it), and a won
// move level with the award flag turns its moves left into special candies before the win popup.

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
using ::testing::IsEmpty;

// Refills never bring purple, so the purple candies counted are those of the picture.
const Json NoPurple = {"Blue", "Green", "Orange", "Red", "Yellow"};

// nlohmann::json reads a braced list as an object when each element is a pair that starts with a
// string, and as an array otherwise. Json::array settles it, so the level gets a list that holds
// one goal object.
Json CollectPurple(int amount) {
    return Json::array(
        {{{"$type", "Lumora.Game.Common.CollectCandyGoal"}, {"candyType", "Purple"}, {"amount", amount}}});
}

// These are the default answers for a level without boosters and with two of each power-up. Tests
// count from that two: a power-up that was used leaves 1 in the settings, and one that was dropped
// or refused leaves 2.
Json Host(Json extra = Json::object()) {
    Json host = {{"getLevel", 1},
                 {"getSoftCurrency", 1200},
                 {"getHardCurrency", 45},
                 {"getOutOfMovesPrice", 9},
                 {"getOutOfMovesCurrency", "premium"},
                 {"getLanguage", "en"},
                 {"getLocalizedEventName", ""},
                 {"getShovelPowerUpCount", 2},
                 {"getRakePowerUpCount", 2},
                 {"getGlovesPowerUpCount", 2},
                 {"isFireworkBoosterSelected", false},
                 {"isBombBoosterSelected", false},
                 {"isCrystalBallBoosterSelected", false},
                 {"getPowerUpName", ""},
                 {"getPowerUpDescription", ""},
                 {"consumeShovelPowerUp", nullptr},
                 {"consumeRakePowerUp", nullptr},
                 {"consumeGlovesPowerUp", nullptr},
                 {"canUseQAMenu", false},
                 {"consumeSelectedBoosters", true},
                 {"consumeLife", true},
                 {"win", nullptr},
                 {"loss", nullptr},
                 {"backToGame", nullptr}};
    // update overwrites keys of the same name and keeps the rest, so a test names just the answers
    // it changes. Host({{"isFireworkBoosterSelected", true}}) still offers two shovels.
    host.update(extra);
    return host;
}

// The helpers below search the fixture's recorded events, so what they find depends on what was
// recorded before the call. A test that plays two levels has to empty that list between them.
class ScenarioPowerUpsTest : public Lumora::Testing::ScenarioGameTest {
protected:
    // The level is either a whole level object or the name of a built-in one such as "Levels/13".
    // The host answers go in with the load because the selected boosters are already on the board
    // once the level has started.
    void LoadAndStart(const Json& level, const Json& host = Host()) {
        Ok({{"cmd", "load"}, {"level", level}, {"host", host}});
        Ok({{"cmd", "start"}});
    }
    Json Tap(int x, int y) { return Ok({{"cmd", "tap"}, {"cell", {x, y}}}); }
    // Index 0 is the shovel, 1 the rake and 2 the gloves, matching the num_powerUps_ settings. The
    // function returns void because ASSERT_TRUE needs that; a failure here ends this helper but
    // not the test that called it.
    void Arm(int powerUp) {
        Ok({{"cmd", "press"}, {"button", "PowerUp" + std::to_string(powerUp)}});
        ASSERT_TRUE(State()["powerUpMode"].get<bool>());
    }
    // Runs the board until it is still. Reading tiles before this would catch them in the middle
    // of a blast or a fall.
    void Settle() { ASSERT_TRUE(Ok({{"cmd", "settle"}})["settled"].get<bool>()); }

    // Lists the consume calls in the order they were made, duplicates included, and leaves out the
    // getters.
    std::vector<std::string> HostMethods() const {
        std::vector<std::string> names;
        for (const Json& event : events) {
            // rfind with position 0 can match only at the start, so this is a prefix test. The
            // kind is checked first because reading a key that a const Json object lacks is
            // undefined, and the method is wanted from host events alone.
            if (event["kind"] == "host" && event["method"].get<std::string>().rfind("consume", 0) == 0) {
                names.push_back(event["method"].get<std::string>());
            }
        }
        return names;
    }
    // Returns the times in the order the sounds were recorded, so neighbouring entries can be
    // subtracted to get the gap between two sounds.
    std::vector<double> SoundTimes(const std::string& name) const {
        std::vector<double> times;
        for (const Json& event : events) {
            if (event["kind"] == "sound" && event["name"] == name) {
                times.push_back(event["t"].get<double>());
            }
        }
        return times;
    }
    // Gives the time of the first opening and passes over closing events of the same popup. The
    // answer is -1.0 if the popup has not opened, which cannot be mistaken for a time because
    // times start at 0.
    double PopupOpenTime(const std::string& path) const {
        for (const Json& event : events) {
            if (event["kind"] == "popup" && event["path"] == path && event["open"].get<bool>()) {
                return event["t"].get<double>();
            }
        }
        return -1.0;
    }
    // Cells are stored row by row from the top, so on a board 8 wide the cell [3, 1] is at 3 + 1 *
    // 8 = 11. The cell is returned as a copy, which lets callers pass a temporary such as State().
    static Json Cell(const Json& state, int x, int y) {
        return state["cells"][static_cast<std::size_t>(x + y * state["width"].get<int>())];
    }
    static int CountClass(const Json& state, const std::string& className) {
        int count = 0;
        for (const Json& cell : state["cells"]) {
            // A hole or an empty cell has a null tile, and that has no class to compare.
            if (!cell["tile"].is_null() && cell["tile"]["class"] == className) {
                ++count;
            }
        }
        return count;
    }
};

TEST_F(ScenarioPowerUpsTest, AShovelOnAStripedCandyClearsItsLineWithoutHittingHoney) {
    // The horizontal striped candy at [3, 1] shares its row with two purples on honey and a crate of two
    // layers; the purple at [0, 0] is off the line.
    LoadAndStart(LevelFromPicture({"P G R O Y B Y B", "P:h G:h R Bh O C2 Y G", "O B G B G O R G"},
                                  {{"availableColors", NoPurple}, {"goals", CollectPurple(10)}}));
    Arm(0);
    Tap(3, 1);
    // Read before the board settles: the mode must end with the press itself, not with the end of
    // the blast.
    Json state = State();
    EXPECT_FALSE(state["powerUpMode"].get<bool>());
    Settle();
    state = State();
    // Row 1 holds one purple, at [0, 1], so the goal moves from 0 to 1. Counting the purple at [0,
    // 0] as well would give 2.
    EXPECT_EQ(state["goals"][0]["state"], 1) << "the purple of the line, not the one above it";
    for (int x : {0, 1}) {
        ASSERT_FALSE(Cell(state, x, 1)["element"].is_null()) << x;
        EXPECT_EQ(Cell(state, x, 1)["element"]["type"], "Honey") << x;
        EXPECT_EQ(Cell(state, x, 1)["element"]["layer"], 1) << x;
    }
    ASSERT_FALSE(Cell(state, 5, 1)["tile"].is_null());
    EXPECT_EQ(Cell(state, 5, 1)["tile"]["class"], "WoodenCrate");
    EXPECT_EQ(Cell(state, 5, 1)["tile"]["layer"], 1) << "one hit for the crate in the line";
    EXPECT_EQ(state["limit"], 20) << "a power-up spends no move";
    EXPECT_EQ(Settings()["num_powerUps_0"], 1);
    // ElementsAre checks order and completeness: the shovel is consumed once, and the boosters and
    // the life are taken after it although no swap was played.
    EXPECT_THAT(HostMethods(), ElementsAre("consumeShovelPowerUp", "consumeSelectedBoosters", "consumeLife"));
}

// The picture has 13 jelly cells and the goal asks for 20, so the rake cannot win the level and
// bring an award or a popup into the result.
TEST_F(ScenarioPowerUpsTest, ARakeClearsItsRowAndColumnAndHitsEveryElementWithoutSpecialBlasts) {
    // The rake at [2, 1]: jelly under the whole of row 1 and column 2 (the unbreakable block at [2, 3]
    // included), and a vertical striped candy at [5, 1] whose own blast would reach the jelly above
    // and below it.
    LoadAndStart(LevelFromPicture({"R G R:j O Y O:j Y B", "B:j R:j O:j G:j P:j Yv:j B:j O:j",
                                   "O B G:j B G O:j P G", "Y O U:j O Y B Y P"},
                                  {{"goals", Json::array({{{"$type", "Lumora.Game.Common.CollectElementGoal"},
                                                           {"elementType", "Jelly"},
                                                           {"amount", 20}}})}}));
    Arm(1);
    Tap(2, 1);
    EXPECT_FALSE(State()["powerUpMode"].get<bool>());
    Settle();
    const Json state = State();
    // Row 1 gives 8 and column 2 adds [2, 0], [2, 2] and [2, 3], while the crossing at [2, 1]
    // counts once: 8 + 3 = 11. A blast from the striped candy would add [5, 0] and [5, 2] and make
    // it 13.
    EXPECT_EQ(state["goals"][0]["state"], 11) << "eight in the row, three more in the column";
    for (int y : {0, 2}) {
        ASSERT_FALSE(Cell(state, 5, y)["element"].is_null()) << y;
        EXPECT_EQ(Cell(state, 5, y)["element"]["layer"], 1) << "the striped candy went without its blast";
    }
    ASSERT_FALSE(Cell(state, 2, 3)["tile"].is_null());
    EXPECT_EQ(Cell(state, 2, 3)["tile"]["class"], "Unbreakable") << "it stays; only its jelly is hit";
    EXPECT_EQ(state["limit"], 20);
    EXPECT_EQ(Settings()["num_powerUps_1"], 1);
    EXPECT_THAT(HostMethods(), ::testing::Contains("consumeRakePowerUp"));
}

TEST_F(ScenarioPowerUpsTest, TheGlovesSwapTwoTilesThatMakeNoMatchAndStillUseThePowerUp) {
    LoadAndStart(LevelFromPicture({"R G R O Y P Y B", "B R O G P Y B O", "O B G B G O P G"}));
    // With the gloves armed the next input is a drag rather than a tap, and the swap needs no
    // match to be accepted.
    Arm(2);
    // A swap started, though no move is booked: the drag's answer says so, the limit stays.
    EXPECT_TRUE(Ok({{"cmd", "drag"}, {"from", {6, 2}}, {"to", {7, 2}}})["accepted"].get<bool>());
    Settle();
    const Json state = State();
    // The picture has purple at [6, 2] and green at [7, 2]. Finding them exchanged after settling
    // shows that the swap was not taken back for want of a match.
    EXPECT_EQ(Cell(state, 6, 2)["tile"]["color"], "Green");
    EXPECT_EQ(Cell(state, 7, 2)["tile"]["color"], "Purple");
    EXPECT_EQ(state["score"], 0) << "no match was resolved";
    EXPECT_FALSE(state["powerUpMode"].get<bool>());
    EXPECT_EQ(state["limit"], 20);
    EXPECT_EQ(Settings()["num_powerUps_2"], 1);
    EXPECT_THAT(HostMethods(), ::testing::Contains("consumeGlovesPowerUp"));
}

TEST_F(ScenarioPowerUpsTest, APressOnABlockKeepsTheModeAndAPressOffTheTilesDropsItUnused) {
    LoadAndStart(LevelFromPicture({"R G R O Y P Y #", "B R O G U Y B O", "O B G B G O P G"}));
    Arm(0);
    Tap(4, 1);
    EXPECT_TRUE(State()["powerUpMode"].get<bool>()) << "an unbreakable block takes no shovel";
    ASSERT_FALSE(Cell(State(), 4, 1)["tile"].is_null());
    // The cell [7, 0] is a hole. Pressing it leaves the mode without spending anything, so the
    // count stays at 2 and the host hears of no shovel.
    Tap(7, 0);
    const Json state = State();
    EXPECT_FALSE(state["powerUpMode"].get<bool>());
    EXPECT_EQ(Settings()["num_powerUps_0"], 2);
    EXPECT_THAT(HostMethods(), ::testing::Not(::testing::Contains("consumeShovelPowerUp")));
    // Play goes on with normal swaps.
    EXPECT_TRUE(Ok({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}})["accepted"].get<bool>());
}

TEST_F(ScenarioPowerUpsTest, AFireworkAndACrystalBallPlaceTwoStripedCandiesAndAColourBomb) {
    // The boosters' colours are those the picture lacks, so they make no match where they land.
    LoadAndStart(LevelFromPicture({"R R G R B G B G", "G B R G R B G B", "B G B B G R R B"},
                                  {{"availableColors", {"Purple", "Orange", "Yellow"}}}),
                 Host({{"isFireworkBoosterSelected", true}, {"isCrystalBallBoosterSelected", true}}));
    const Json state = State();
    // The board has 8 * 3 = 24 cells and the boosters replace candies instead of adding any: 2
    // striped, 1 colour bomb and 21 plain candies make 24.
    EXPECT_EQ(CountClass(state, "StripedCandy"), 2);
    EXPECT_EQ(CountClass(state, "ColorBomb"), 1);
    EXPECT_EQ(CountClass(state, "Candy"), 21);
    std::vector<std::string> directions;
    for (const Json& cell : state["cells"]) {
        if (!cell["tile"].is_null() && cell["tile"]["class"] == "StripedCandy") {
            directions.push_back(cell["tile"]["direction"].get<std::string>());
        }
    }
    // The directions are gathered in cell order, which depends on where the two candies landed, so
    // the comparison leaves the order open.
    EXPECT_THAT(directions, ::testing::UnorderedElementsAre("Vertical", "Horizontal"));
    EXPECT_FALSE(state["inputLocked"].get<bool>());
}

TEST_F(ScenarioPowerUpsTest, AWinWithThreeMovesLeftAwardsThreeSpecialsExplodesThemThenOpensTheWinPopup) {
    // One swap lines up three reds and wins; four moves, so three are left.
    LoadAndStart(LevelFromPicture(
        {"R G R O Y P Y B", "B R O G P Y B O", "O B G B G O P G"},
        {{"limit", 4},
         {"awardSpecialCandies", true},
         {"awardedSpecialCandyType", "Striped"},
         {"goals", Json::array({{{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", 1}}})}}));
    ASSERT_TRUE(Ok({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}})["accepted"].get<bool>());
    Settle();
    // Stays at -1 if no WinEvent was recorded, and the check after the loop then stops the test
    // before any time is measured from it.
    double won = -1.0;
    for (const Json& event : events) {
        if (event["kind"] == "event" && event["name"] == "WinEvent") {
            won = event["t"].get<double>();
        }
    }
    ASSERT_GE(won, 0.0);
    // Game time moves in frames of 1/60 s, so a moment can be late by a whole frame. The small
    // extra keeps rounding in the sums from failing a gap of exactly one frame.
    const double frame = 1.0 / 60.0 + 1e-6;
    EXPECT_NEAR(PopupOpenTime("Popups/SpecialCandiesAwardPopup") - won, 1.0, 2 * frame);
    const std::vector<double> awarded = SoundTimes("PowerUpAward");
    // The indexes 0 to 2 below need three entries, hence the ASSERT. The limit of 4 less the
    // winning swap gives the three moves that become awards.
    ASSERT_EQ(awarded.size(), 3u);
    EXPECT_NEAR(awarded[0] - won, 2.5, 3 * frame);
    EXPECT_NEAR(awarded[1] - awarded[0], 0.2, frame);
    EXPECT_NEAR(awarded[2] - awarded[1], 0.2, frame);
    // Three specials are gone within the prompt's 2 s, so it never opens over the win popup.
    EXPECT_EQ(PopupOpenTime("Popups/TapToContinue"), -1.0);
    const double winPopup = PopupOpenTime("Popups/WinPopup");
    EXPECT_GT(winPopup, awarded[2] + 0.5) << "the explosions come between the award and the win popup";

    const Json state = State();
    EXPECT_EQ(state["limit"], 0);
    EXPECT_TRUE(state["awarding"].get<bool>()) << "it stays up for the rest of the level";
    EXPECT_THAT(state["popups"], ElementsAre("Popups/WinPopup"));
    EXPECT_EQ(CountClass(state, "StripedCandy") + CountClass(state, "WrappedCandy") +
                  CountClass(state, "ColorBomb"),
              0);
    EXPECT_FALSE(Ok({{"cmd", "drag"}, {"from", {5, 1}}, {"to", {5, 0}}})["accepted"].get<bool>());
}

} // namespace

namespace {

// Eleven moves left after the winning swap: the explosion phase outlasts the tap prompt's wait.
Json LongAwardLevel() {
    // A score goal of 1 is met by the first match, so the first swap wins. The top three rows
    // match the picture of the test above, and the same swap from [1, 1] to [1, 0] lines up the
    // reds.
    return LevelFromPicture(
        {"R G R O Y P Y B", "B R O G P Y B O", "O B G B G O P G", "G Y B Y O B O Y", "Y O P O B G B P",
         "P B G P Y O Y B", "B G O G P Y G O", "O P B Y G B P G"},
        {{"limit", 12},
         {"awardSpecialCandies", true},
         {"awardedSpecialCandyType", "Wrapped"},
         {"goals", Json::array({{{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", 1}}})}});
}

} // namespace

TEST_F(ScenarioPowerUpsTest, ATapOnThePromptShortensTheExplosionsBeforeTheWinPopup) {
    // Plays the level once and returns when the win popup opened. The lambda returns a double, so
    // it has to use EXPECT: an ASSERT would need a void function.
    const auto winPopupTime = [this](bool tap) {
        // Without this the second run would find the first run's popups, since PopupOpenTime
        // returns the earliest opening.
        events = Json::array();
        LoadAndStart(LongAwardLevel());
        EXPECT_TRUE(Ok({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}})["accepted"].get<bool>());
        if (tap) {
            // Goes frame by frame to stop right where the prompt opens. The cap of 60 * 20 frames
            // is 20 s of game time, so a prompt that never comes fails the check below instead of
            // looping for ever.
            for (int frame = 0; frame < 60 * 20 && PopupOpenTime("Popups/TapToContinue") < 0.0; ++frame) {
                Ok({{"cmd", "advance"}, {"seconds", 1.0 / 60.0}});
            }
            // The press comes half a second after the prompt opened, and this wait is part of the
            // tapped run's time.
            Ok({{"cmd", "advance"}, {"seconds", 0.5}});
            EXPECT_THAT(State()["popups"], ElementsAre("Popups/TapToContinue"));
            Ok({{"cmd", "press"}, {"button", "Continue"}});
            EXPECT_THAT(State()["popups"], IsEmpty()) << "the prompt closes when tapped";
            bool raised = false;
            for (const Json& event : events) {
                raised = raised || (event["kind"] == "event" && event["name"] == "ContinueTapped");
            }
            EXPECT_TRUE(raised);
        }
        Settle();
        EXPECT_THAT(State()["popups"], ElementsAre("Popups/WinPopup"));
        return PopupOpenTime("Popups/WinPopup");
    };
    const double untapped = winPopupTime(false);
    const double tapped = winPopupTime(true);
    // Both runs send the same commands up to the tap, so the difference comes from the tap. The
    // margin of 0.3 s is many frames wide, which rules out mere rounding to frames.
    EXPECT_LT(tapped, untapped - 0.3);
}

TEST_F(ScenarioPowerUpsTest, TheBuiltInJellyCrossFallsToOneRakeAtItsCentre) {
    LoadAndStart("Levels/13");
    Arm(1);
    Tap(4, 4);
    Settle();
    const Json state = State();
    EXPECT_EQ(state["goals"][0]["class"], "CollectElementGoal");
    // The row and the column have 9 cells each and share the centre: 9 + 9 - 1 = 17. Matches made
    // by the refill can clear further jelly, so 17 is a lower bound.
    EXPECT_GE(state["goals"][0]["state"], 17) << "the whole cross of jelly, and whatever the refill matched";
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(Cell(state, i, 4)["element"].is_null()) << "row cell " << i;
        EXPECT_TRUE(Cell(state, 4, i)["element"].is_null()) << "column cell " << i;
    }
    EXPECT_EQ(state["limit"], 18);
}

TEST_F(ScenarioPowerUpsTest, AShovelPressedWhileASwapResolvesIsNotUsed) {
    LoadAndStart(LevelFromPicture({"R G R O Y P Y B", "B R O G P Y B O", "O B G B G O P G"}));
    ASSERT_TRUE(Ok({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}})["accepted"].get<bool>());
    // Arming works while the board is busy; it is the press on a tile that is held back. The mode
    // therefore stays on, and the same tap succeeds after settling.
    Arm(0);
    Tap(6, 2);
    EXPECT_TRUE(State()["powerUpMode"].get<bool>()) << "the press waited for the board";
    EXPECT_EQ(Settings()["num_powerUps_0"], 2);
    Settle();
    Tap(6, 2);
    EXPECT_FALSE(State()["powerUpMode"].get<bool>());
    EXPECT_EQ(Settings()["num_powerUps_0"], 1);
}

TEST_F(ScenarioPowerUpsTest, AShovelPressedWhileAComboWaitsForItsDelayedBlastIsNotUsed) {
    // The colour bomb turns every red into a striped candy and sets them off one after another; the
    // board is not locked in between, but a tile taken off under that chain would leave it half done.
    LoadAndStart(
        LevelFromPicture({"* Rh G B O Y", "G B R O Y G", "B R G Y R B"}, {{"availableColors", NoPurple}}));
    ASSERT_TRUE(Ok({{"cmd", "drag"}, {"from", {0, 0}}, {"to", {1, 0}}})["accepted"].get<bool>());
    // This short wait puts the press inside the chain, after the swap and before the last striped
    // candy has gone off.
    Ok({{"cmd", "advance"}, {"seconds", 0.3}});
    Arm(0);
    Tap(5, 0);
    EXPECT_TRUE(State()["powerUpMode"].get<bool>()) << "the press waited for the chain";
    EXPECT_EQ(Settings()["num_powerUps_0"], 2);
    Settle();
    Tap(5, 0);
    EXPECT_FALSE(State()["powerUpMode"].get<bool>());
    EXPECT_EQ(Settings()["num_powerUps_0"], 1);
}

TEST_F(ScenarioPowerUpsTest, AShovelArmedDuringTheWinningMoveIsNotUsedOnTheAward) {
    LoadAndStart(LongAwardLevel());
    ASSERT_TRUE(Ok({{"cmd", "drag"}, {"from", {1, 1}}, {"to", {1, 0}}})["accepted"].get<bool>());
    Arm(0);
    // Steps by single frames so that the tap falls at the start of the award. The cap of 20 s of
    // game time ends the loop if no award comes, and the ASSERT after it reports that.
    for (int frame = 0; frame < 60 * 20 && !State()["awarding"].get<bool>(); ++frame) {
        Ok({{"cmd", "advance"}, {"seconds", 1.0 / 60.0}});
    }
    ASSERT_TRUE(State()["awarding"].get<bool>());
    // The specials the award places go off on their own; a shovel among them takes no input.
    Tap(5, 5);
    EXPECT_EQ(Settings()["num_powerUps_0"], 2);
    Settle();
    // Checked again once the board is still, since a press that was kept and applied later would
    // show up only now.
    EXPECT_EQ(Settings()["num_powerUps_0"], 2);
    EXPECT_THAT(State()["popups"], ElementsAre("Popups/WinPopup"));
}
