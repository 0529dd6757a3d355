// Sand, water and pot sprouts through the headless scenario protocol that `lumora script` speaks:
// whole moves dragged, run and settled from JSON lines.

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

class ScenarioSpreadingTest : public Lumora::Testing::ScenarioGameTest {
protected:
    // Loads the picture and starts play.
    void Play(const std::vector<std::string>& rows, Json overrides = Json::object()) {
        Ok({{"cmd", "load"}, {"level", LevelFromPicture(rows, std::move(overrides))}, {"seed", 3}});
        Ok({{"cmd", "start"}});
    }

    Json Drag(std::vector<int> from, std::vector<int> to) {
        const Json answer = Ok({{"cmd", "drag"}, {"from", from}, {"to", to}});
        EXPECT_TRUE(answer["accepted"].get<bool>());
        return answer["state"];
    }

    Json Settle() {
        const Json answer = Ok({{"cmd", "settle"}});
        EXPECT_TRUE(answer["settled"].get<bool>());
        return answer["state"];
    }

    static const Json& Cell(const Json& state, int x, int y) {
        return state["cells"][static_cast<std::size_t>(x + y * state["width"].get<int>())];
    }

    static std::string ClassAt(const Json& state, int x, int y) {
        const Json& tile = Cell(state, x, y)["tile"];
        return tile.is_null() ? "" : tile["class"].get<std::string>();
    }

    static bool WaterAt(const Json& state, int x, int y) {
        const Json& element = Cell(state, x, y)["element"];
        return !element.is_null() && element["type"] == "Water";
    }

    // How often a sound played in the answers' events.
    static int Played(const std::vector<Json>& states, const std::string& name) {
        int count = 0;
        for (const Json& state : states) {
            for (const Json& event : state["events"]) {
                count += event["kind"] == "sound" && event["name"] == name ? 1 : 0;
            }
        }
        return count;
    }

    static Json PotFlowerGoal(int amount) {
        return {{"goals", Json::array({{{"$type", "Lumora.Game.Common.CollectCollectableGoal"},
                                        {"collectableType", "PotFlower"},
                                        {"amount", amount}}})}};
    }
};

TEST_F(ScenarioSpreadingTest, AMatchOnWaterSpreadsItOverItsCellsAndTheStripesLineAndBloomsTheSproutBeside) {
    // The drag lines up R R R Rv in the second row; the first R stands on water, the sprout above the
    // second, and the striped candy's column holds a crate, a candy on ice and a plain candy.
    Play({"G T B C B", "R:w R G Rv B", "B G R O:i G", "G B G P O"}, PotFlowerGoal(1));
    const Json dragged = Drag({2, 2}, {2, 1});
    // Past the swap's 0.2 s: the pass has run, and the stripe's 0.2 s hold keeps the board as it left it.
    const Json passed = Ok({{"cmd", "advance"}, {"seconds", 0.25}})["state"];

    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 3}, {1, 0}}) {
        EXPECT_TRUE(WaterAt(passed, x, y)) << "no water at " << x << "," << y;
    }
    EXPECT_FALSE(WaterAt(passed, 3, 0)) << "a crate holds no water";
    EXPECT_FALSE(WaterAt(passed, 3, 2)) << "a cell that had ice gets none";
    EXPECT_FALSE(WaterAt(passed, 4, 1)) << "beyond the match and the line";
    EXPECT_EQ(ClassAt(passed, 1, 0), "PotFlower");
    EXPECT_EQ(Played({dragged, passed}, "WaterExpand"), 5) << "once per newly covered cell";
    EXPECT_EQ(passed["goals"][0]["state"], 0) << "not collected before the move ends";

    const Json settled = Settle();
    EXPECT_EQ(settled["goals"][0]["state"], 1);
    EXPECT_TRUE(settled["goals"][0]["complete"].get<bool>());
    EXPECT_NE(ClassAt(settled, 1, 0), "PotFlower");
    EXPECT_NE(ClassAt(settled, 1, 0), "") << "gravity filled the flower's cell";
    EXPECT_TRUE(WaterAt(settled, 1, 0)) << "water stays when its flower is gone";
    EXPECT_EQ(Played({settled}, "Collectable"), 1);
}

TEST_F(ScenarioSpreadingTest, TwoFlowersOfOneMoveAreBothCollectedAtItsEnd) {
    Play({"G B G B G", "T R:w B R T", "B G R G B"}, PotFlowerGoal(2));
    Drag({2, 2}, {2, 1});
    const Json settled = Settle();
    EXPECT_EQ(settled["goals"][0]["state"], 2);
    EXPECT_TRUE(settled["goals"][0]["complete"].get<bool>());
    EXPECT_EQ(Played({settled}, "Collectable"), 2);
    EXPECT_NE(ClassAt(settled, 0, 1), "PotFlower");
    EXPECT_NE(ClassAt(settled, 4, 1), "PotFlower");
}

TEST_F(ScenarioSpreadingTest, SandGrowsOneCellLeftFirstAfterAQuietMoveAndNotAfterAMoveThatHitSand) {
    // The bottom row is walled off by unbreakable blocks: its candies are never matched.
    Play({"R G B O", "B B G O", "U U U U", "Y S G U"});
    const Json dragged = Drag({2, 1}, {2, 0});
    const Json quiet = Settle();
    EXPECT_EQ(ClassAt(quiet, 0, 3), "Sand") << "left is tried first";
    EXPECT_EQ(ClassAt(quiet, 2, 3), "Candy");
    EXPECT_EQ(Played({dragged, quiet}, "SandExpand"), 1);

    // The sand at the top left stands above the matched line; the walled-off sand is quiet.
    Play({"S G R B", "R G R O", "G R B O", "U U U U", "Y S G U"});
    const Json hit = Drag({1, 2}, {1, 1});
    const Json afterHit = Settle();
    EXPECT_EQ(Played({hit, afterHit}, "Sand"), 1);
    EXPECT_EQ(Played({hit, afterHit}, "SandExpand"), 0);
    EXPECT_EQ(ClassAt(afterHit, 0, 4), "Candy");
    EXPECT_EQ(ClassAt(afterHit, 2, 4), "Candy");
}

} // namespace
