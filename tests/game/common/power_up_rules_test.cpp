// The rules of the power-ups and boosters where the board itself decides: what a colour bomb power-up
// leaves in its cell, and which tiles the pre-game boosters may replace.

#include "game/common/board_fixture.h"
#include "game/common/moves/color_bomb_power_up.h"
#include "game/common/resolution/booster_candidate_sequence.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace Lumora::Testing {
namespace {

using Common::TileKind;

class PowerUpRulesTest : public BoardFixture {};

struct ColorBombCase {
    const char* name;
    std::vector<std::string> picture;
    TileKind left; // what stands at [0, 0] afterwards
    int layer;     // its layer, for a block
};

class ColorBombPowerUpCell : public PowerUpRulesTest, public testing::WithParamInterface<ColorBombCase> {};

TEST_P(ColorBombPowerUpCell, LeavesABombOnlyWhereTheTileWentOff) {
    const ColorBombCase& c = GetParam();
    LoadPicture(c.picture);
    Common::ColorBombPowerUp().Resolve(*board, At(0, 0));

    ASSERT_NE(TileAt(0, 0), nullptr);
    EXPECT_EQ(TileAt(0, 0)->Kind(), c.left);
    if (c.left == TileKind::WoodenCrate) {
        EXPECT_EQ(TileAt(0, 0)->Layer(), c.layer);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ColorBombPowerUpCell,
    testing::Values(
        // The plain case: the candy goes, the bomb takes its cell.
        ColorBombCase{"Candy", {"R G B", "G B O"}, TileKind::ColorBomb, 0},
        // A crate of two layers takes its hit and stays; a bomb on top of it would hide a block the
        // goals still count, and the next gravity pass would have two tiles for one cell.
        ColorBombCase{"LayeredCrate", {"C2 G B", "G B O"}, TileKind::WoodenCrate, 1},
        // A crate of one layer breaks, so the cell is free for the bomb.
        ColorBombCase{"LastLayer", {"C1 G B", "G B O"}, TileKind::ColorBomb, 0}),
    [](const testing::TestParamInfo<ColorBombCase>& info) { return info.param.name; });

TEST_F(PowerUpRulesTest, EachBoosterCandidateIsYieldedOnceOverTheThreePasses) {
    // Cell 0: a plain candy on jelly (second pass); cell 1: a striped candy (third pass); cell 2: a
    // plain candy without an element (first pass). The rest take no booster. Read in cell order, a
    // third pass over every cell left after the first would meet cell 0 again and fly a second booster
    // onto a tile that is already being replaced.
    LoadPicture({"R:j Gh B", "U U U"});
    std::vector<int> order(6);
    std::iota(order.begin(), order.end(), 0);
    Common::BoosterCandidateSequence candidates(*board, order);

    std::vector<Engine::GameObject*> yielded;
    while (Engine::GameObject* next = candidates.Next()) {
        yielded.push_back(next);
        ASSERT_LE(yielded.size(), 6u) << "the sequence must end";
    }
    EXPECT_EQ(yielded, (std::vector<Engine::GameObject*>{At(2, 0), At(0, 0), At(1, 0)}));
}

} // namespace
} // namespace Lumora::Testing
