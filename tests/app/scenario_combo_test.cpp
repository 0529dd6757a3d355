// Special-candy combos and the regeneration popup through the headless scenario protocol that
// `lumora script` speaks: hand-made levels dragged, advanced and settled from JSON lines.

#include "app/scenario_game_fixture.h"
#include "game/common/board_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Lumora::Testing::LevelFromPicture;

// The goals count the candies of each colour taken off, so the state tells what a combo took.
Json CountEveryColour() {
    Json goals = Json::array();
    for (const char* color : {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"}) {
        goals.push_back(
            {{"$type", "Lumora.Game.Common.CollectCandyGoal"}, {"candyType", color}, {"amount", 500}});
    }
    return {{"goals", goals}};
}

class ScenarioComboTest : public Lumora::Testing::ScenarioGameTest {
protected:
    Json Play(const std::vector<std::string>& rows, Json overrides = CountEveryColour()) {
        Ok({{"cmd", "load"}, {"level", LevelFromPicture(rows, std::move(overrides))}, {"seed", 3}});
        return Ok({{"cmd", "start"}})["state"];
    }

    // The drag's answer and the events up to the frame after the swap landed (the combo resolves as the
    // swap lands; the first cascade is 0.6 s of falling away).
    Json DragAndLand(std::vector<int> from, std::vector<int> to, bool accepted = true) {
        const Json drag = Ok({{"cmd", "drag"}, {"from", from}, {"to", to}});
        EXPECT_EQ(drag["accepted"].get<bool>(), accepted) << drag.dump();
        Json landed = Ok({{"cmd", "advance"}, {"seconds", 0.2}})["state"];
        Json events = drag["state"]["events"];
        for (const Json& event : landed["events"]) {
            events.push_back(event);
        }
        landed["events"] = events;
        return landed;
    }

    static int Count(const Json& state, const std::string& sound) {
        return static_cast<int>(
            std::count_if(state["events"].begin(), state["events"].end(),
                          [&](const Json& e) { return e["kind"] == "sound" && e["name"] == sound; }));
    }

    static std::vector<Json> Events(const Json& state, const std::string& kind) {
        std::vector<Json> found;
        for (const Json& event : state["events"]) {
            if (event["kind"] == kind) {
                found.push_back(event);
            }
        }
        return found;
    }

    // Candies of each colour taken off so far, in the goals' order (Blue .. Yellow).
    static std::vector<int> Taken(const Json& state) {
        std::vector<int> taken;
        for (const Json& goal : state["goals"]) {
            taken.push_back(goal["state"].get<int>());
        }
        return taken;
    }

    static const Json& Cell(const Json& state, int x, int y) {
        return state["cells"][static_cast<std::size_t>(x + y * state["width"].get<int>())];
    }
};

// Five reds: a plain, a striped (its row holds other colours), a wrapped (its square too), two plain.
const std::vector<std::string> RedsAmongOthers{"* R G B", "Rh G B R", "B Rw O G", "G B R P"};

TEST_F(ScenarioComboTest, ABombWithARedCandyTakesEveryRedWithoutFiringThemInEitherDirection) {
    for (const auto& [from, to] :
         {std::pair{std::vector{0, 0}, std::vector{1, 0}}, std::pair{std::vector{1, 0}, std::vector{0, 0}}}) {
        SCOPED_TRACE(Json(from).dump());
        Play(RedsAmongOthers);
        const Json state = DragAndLand(from, to);
        EXPECT_EQ(Taken(state), (std::vector<int>{0, 0, 0, 0, 5, 0})) << "reds only";
        // Had the stripe or the wrapped candy fired, other colours would be taken too.
        EXPECT_EQ(Count(state, "CandyMatch"), 6) << "the five reds and the bomb";
        EXPECT_EQ(state["limit"], 19) << "one move";
        EXPECT_EQ(Events(state, "event").size(), 1u);
        EXPECT_EQ(Events(state, "event")[0]["name"], "MoveSpentEvent");
        EXPECT_TRUE(Ok({{"cmd", "settle"}})["settled"].get<bool>());
    }
}

TEST_F(ScenarioComboTest, TwoBombsTakeEveryCandyAndBombButLeaveBlocksAndCollectables) {
    Play({"* * R G", "Gv U B O", "BB O Y Rw"});
    const Json state = DragAndLand({0, 0}, {1, 0});
    EXPECT_EQ(Count(state, "CandyMatch"), 10);
    EXPECT_EQ(Taken(state), (std::vector<int>{1, 2, 2, 0, 2, 1}));
    EXPECT_EQ(Cell(state, 1, 1)["tile"]["class"], "Unbreakable");
    EXPECT_EQ(Cell(state, 0, 2)["tile"]["class"], "Collectable");
}

TEST_F(ScenarioComboTest, TwoStripesTakeOneRowAndOneColumnWhateverTheirDirections) {
    for (const char* second : {"Gv", "Gh"}) {
        SCOPED_TRACE(second);
        Play({"G B O P Y", std::string("Y Rh ") + second + " B O", "O P Y G B", "B G O P Y"});
        const Json state = DragAndLand({1, 1}, {2, 1});
        // A row of five and a column of four, crossing in one cell.
        EXPECT_EQ(Count(state, "CandyMatch"), 8);
        // Each stripe's own effect as it goes, and the combo's.
        EXPECT_EQ(Count(state, "LineVerticalHorizontal"), 3);
    }
}

TEST_F(ScenarioComboTest, TwoWrappedCandiesAtTheEdgeTakeOnlyThePartOfTheSquareOnTheBoard) {
    Play({"Rw Gw B O P", "G B O P Y", "B O P Y G", "O P Y G B", "P Y G B O"});
    const Json state = DragAndLand({1, 0}, {0, 0});
    EXPECT_EQ(Count(state, "CandyMatch"), 9);
    // Each wrapped candy's own effect as it goes, and the combo's.
    EXPECT_EQ(Count(state, "CandyWrap"), 3);
}

TEST_F(ScenarioComboTest, ABombWithAStripeTurnsItsColourStripedThatFireLaterAndThenTheBoardFalls) {
    Play({"* Bh G R", "B G R G", "R B O B", "G O B Y"});
    const Json made = DragAndLand({0, 0}, {1, 0});
    for (const auto& [x, y] : {std::pair{0, 0}, {0, 1}, {1, 2}, {3, 2}, {2, 3}}) {
        const Json& tile = Cell(made, x, y)["tile"];
        EXPECT_EQ(tile["class"], "StripedCandy") << x << "," << y;
        EXPECT_EQ(tile["color"], "Blue") << x << "," << y;
    }
    EXPECT_TRUE(Cell(made, 1, 0)["tile"].is_null());
    EXPECT_EQ(Count(made, "CandyMatch"), 6) << "the bomb and the five blues, none fired yet";

    const auto advance = [this](double seconds) {
        return Ok({{"cmd", "advance"}, {"seconds", seconds}})["state"];
    };
    const auto emptyCells = [](const Json& state) {
        int empty = 0;
        for (const Json& cell : state["cells"]) {
            empty += cell["tile"].is_null() ? 1 : 0;
        }
        return empty;
    };
    // The combo resolved as the swap landed, when its sounds played.
    const double resolvedAt = made["events"].back()["t"].get<double>();
    const Json waiting = advance(resolvedAt + 1.5 - 1.0 / 60.0 - made["time"].get<double>());
    EXPECT_EQ(Count(waiting, "CandyMatch"), 0);
    EXPECT_EQ(Cell(waiting, 2, 3)["tile"]["class"], "StripedCandy");
    EXPECT_FALSE(waiting["inputLocked"].get<bool>());

    const Json fired = advance(1.0 / 60.0);
    EXPECT_GT(Count(fired, "CandyMatch"), 5) << "the stripes fire 1.5 s after the combo";
    EXPECT_TRUE(fired["inputLocked"].get<bool>()) << "the gravity pass has begun, waiting";
    const int emptied = emptyCells(fired);
    EXPECT_GT(emptied, 5);

    EXPECT_EQ(emptyCells(advance(0.2 - 1.0 / 60.0)), emptied) << "nothing falls before 0.2 s";
    EXPECT_EQ(emptyCells(advance(1.0 / 60.0)), 0) << "the board falls and fills 0.2 s after";
    EXPECT_TRUE(Ok({{"cmd", "settle"}})["settled"].get<bool>());
}

TEST_F(ScenarioComboTest, AStripeWithAPlainCandyIsANormalSwapThatNeedsAMatch) {
    Play({"Rh G B O", "G B O R", "B O R G"});
    const Json state = DragAndLand({0, 0}, {1, 0}, false);
    EXPECT_EQ(Count(state, "Error"), 1);
    EXPECT_EQ(state["limit"], 20);
}

TEST_F(ScenarioComboTest, ABoardWhoseOnlyMoveIsABombIsNotRegeneratedHintsTheBombAndTakesIt) {
    Play({"R G B O", "G * O R", "B O R G"});
    const Json waited = Ok({{"cmd", "advance"}, {"seconds", 6.0}})["state"];
    EXPECT_TRUE(Events(waited, "popup").empty()) << "no regeneration";
    EXPECT_EQ(waited["hint"], Json::parse("[[1, 1], [0, 1]]"));
    const Json state = DragAndLand({1, 1}, {0, 1});
    EXPECT_EQ(Count(state, "ColorBomb"), 3);
    EXPECT_EQ(state["limit"], 19);
}

// No swap lines up three and there is no bomb: the board is regenerated behind the popup.
const std::vector<std::string> NoMove{"R G B O", "G B O R", "B O R G"};

TEST_F(ScenarioComboTest, TheRegenerationPopupIsOpenForOneSecondAndTheBoardTakesNoInputMeanwhile) {
    Play(NoMove, Json::object());
    // The no-move check runs one second after play starts; the popup's template loads a frame later.
    const Json opened = Ok({{"cmd", "advance"}, {"seconds", 1.05}})["state"];
    EXPECT_EQ(opened["popups"], Json::array({"Popups/RegenLevelPopup"}));
    const std::vector<Json> openings = Events(opened, "popup");
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0]["path"], "Popups/RegenLevelPopup");
    EXPECT_EQ(openings[0]["open"], true);

    // The regenerated board has a move somewhere; none is taken while the popup is open, not even a
    // drag that is refused (it would play "Error").
    const Json refused = Ok({{"cmd", "drag"}, {"from", {0, 0}}, {"to", {1, 0}}});
    EXPECT_FALSE(refused["accepted"].get<bool>());
    EXPECT_EQ(Count(refused["state"], "Error"), 0);
    EXPECT_EQ(refused["state"]["popups"], Json::array({"Popups/RegenLevelPopup"}));

    const Json settled = Ok({{"cmd", "settle"}});
    EXPECT_TRUE(settled["settled"].get<bool>());
    EXPECT_EQ(settled["state"]["popups"], Json::array());
    const std::vector<Json> closings = Events(settled["state"], "popup");
    ASSERT_EQ(closings.size(), 1u);
    EXPECT_EQ(closings[0]["open"], false);
    // Open from the frame its template loaded; it starts a frame later and closes a second after that.
    EXPECT_NEAR(closings[0]["t"].get<double>() - openings[0]["t"].get<double>(), 1.0 + 1.0 / 60.0, 1e-6);
}

} // namespace
