// Special-candy combos through the real pointer, swap and explosions: which pairs are combos, what
// each takes off, and the timings of the ones that wait.

#include "core/object_pool.h"
#include "game/common/board_fixture.h"
#include "game/common/level/level_tile.h"
#include "game/common/matching/color_bomb_combos.h"
#include "game/common/matching/combo_detector.h"
#include "game/common/matching/striped_candy_combos.h"
#include "game/common/matching/two_wrapped_candy_combo.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/tiles/striped_candy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Lumora::Testing {
namespace {

using Cell = std::pair<int, int>;
using Picture = std::vector<std::string>;

class ComboTest : public BoardFixture {
protected:
    // The tile of every cell as it is now.
    std::vector<Common::TileHandle> Snapshot() const {
        std::vector<Common::TileHandle> cells;
        for (int y = 0; y < board->Height(); ++y) {
            for (int x = 0; x < board->Width(); ++x) {
                cells.emplace_back(At(x, y));
            }
        }
        return cells;
    }

    // Where the snapshot's tiles have left the board since ('x'), stayed ('-'; falling does not count)
    // or where there was none ('.').
    Picture TakenSince(const std::vector<Common::TileHandle>& before) const {
        Picture rows;
        for (int y = 0; y < board->Height(); ++y) {
            std::string row;
            for (int x = 0; x < board->Width(); ++x) {
                const Common::TileHandle& tile = before[static_cast<std::size_t>(x + y * board->Width())];
                row += std::string(row.empty() ? "" : " ") + (tile.TakenOf() == nullptr ? "."
                                                              : tile.Get() == nullptr   ? "x"
                                                                                        : "-");
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Presses one cell and moves onto the other, then runs until the swap has landed: the frame in which
    // a combo resolves. False when the board refused the swap.
    bool SwapAndLand(Cell pressed, Cell onto) {
        const int before = board->StartedSwapCount();
        Engine::Input::Press(CellOnScreen(pressed.first, pressed.second));
        RunFrames(1);
        Engine::Input::Move(CellOnScreen(onto.first, onto.second));
        RunFrames(1);
        const bool accepted = board->StartedSwapCount() > before;
        while (board->currentlySwapping) {
            RunFrames(1);
        }
        Engine::Input::Release(CellOnScreen(onto.first, onto.second));
        return accepted;
    }

    int Played(const std::string& sound) const {
        const std::vector<std::string> sounds = SoundsPlayed();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    static int ActiveCopies(const Core::ObjectPool* pool) {
        int active = 0;
        for (std::size_t i = 0; i < pool->transform().childCount(); ++i) {
            active += pool->transform().GetChild(i).gameObject().activeSelf() ? 1 : 0;
        }
        return active;
    }
};

// ---- which pairs are combos ----

struct PairCase {
    const char* a;
    const char* b;
    const std::type_info* combo; // null: no combo
};

TEST_F(ComboTest, TheDetectorTakesTheFirstRuleThatHoldsInEitherOrder) {
    const std::vector<PairCase> cases{
        {"*", "*", &typeid(Common::TwoColorBombCombo)},
        {"*", "Rw", &typeid(Common::ColorBombWithWrappedCandyCombo)},
        {"*", "Gh", &typeid(Common::ColorBombWithStripedCandyCombo)},
        {"*", "Bv", &typeid(Common::ColorBombWithStripedCandyCombo)},
        {"*", "O", &typeid(Common::ColorBombWithCandyCombo)},
        {"Rw", "Gw", &typeid(Common::TwoWrappedCandyCombo)},
        {"Rw", "Gv", &typeid(Common::WrappedWithStripedCandyCombo)},
        {"Rh", "Gv", &typeid(Common::TwoStripedCandyCombo)},
        {"Rh", "Rh", &typeid(Common::TwoStripedCandyCombo)},
        {"Rh", "G", nullptr},
        {"Rw", "G", nullptr},
        {"R", "G", nullptr},
        {"*", "C", nullptr},
        {"*", "BB", nullptr},
        {"Rh", "U", nullptr},
    };
    const Common::ComboDetector detector;
    // Takes and hands back: each pair's second order is served with the combo its first handed back.
    Common::ComboDetector reusing;
    for (const PairCase& c : cases) {
        for (const bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.a) + " with " + c.b + (swapped ? " (reversed)" : ""));
            LoadPicture({std::string(swapped ? c.b : c.a) + " " + (swapped ? c.a : c.b)});
            const auto combo = detector.GetCombo(TileAt(0, 0), TileAt(1, 0));
            std::unique_ptr<Common::Combo> taken = reusing.TakeCombo(TileAt(0, 0), TileAt(1, 0));
            if (c.combo == nullptr) {
                EXPECT_EQ(combo, nullptr);
                EXPECT_EQ(taken, nullptr);
                continue;
            }
            for (const Common::Combo* made : {combo.get(), taken.get()}) {
                ASSERT_NE(made, nullptr);
                EXPECT_EQ(typeid(*made), *c.combo);
                EXPECT_EQ(made->tileA, TileAt(0, 0));
                EXPECT_EQ(made->tileB, TileAt(1, 0));
            }
            reusing.Recycle(std::move(taken));
        }
    }
}

// ---- what each combo takes off ----

struct TakenCase {
    const char* name;
    Picture picture;
    Cell pressed;
    Cell onto;
    Picture taken;
    int candyMatchSounds; // one per tile taken off
    const char* sound;
};

class ComboTakes : public ComboTest, public testing::WithParamInterface<TakenCase> {};

TEST_P(ComboTakes, ExactlyTheTilesItsRuleNames) {
    const TakenCase& c = GetParam();
    LoadPicture(c.picture);
    StartPlay();
    const auto before = Snapshot();

    ASSERT_TRUE(SwapAndLand(c.pressed, c.onto));

    EXPECT_EQ(TakenSince(before), c.taken);
    EXPECT_EQ(Played("CandyMatch"), c.candyMatchSounds);
    EXPECT_GE(Played(c.sound), 1);
    EXPECT_EQ(board->currentLimit, 19) << "a combo spends one move";
}

// Red candies of every kind, a red stripe whose row and a red wrapped candy whose square hold other
// colours: neither fires.
const Picture RedsAmongOthers{"* R G B", "Rh G B R", "B Rw O G", "G B R P"};
const Picture RedsTaken{"x x - -", "x - - x", "- x - -", "- - x -"};

INSTANTIATE_TEST_SUITE_P(
    Rules, ComboTakes,
    testing::Values(TakenCase{"BombDraggedOntoARedCandyTakesEveryRedWithoutFiringThem",
                              RedsAmongOthers,
                              {0, 0},
                              {1, 0},
                              RedsTaken,
                              6,
                              "ColorBomb"},
                    TakenCase{"RedCandyDraggedOntoTheBombIsTheSameCombo",
                              RedsAmongOthers,
                              {1, 0},
                              {0, 0},
                              RedsTaken,
                              6,
                              "ColorBomb"},
                    // Blocks and collectables stay; the crate beside a bomb is hit through its neighbours.
                    TakenCase{"TwoBombsTakeEveryCandyAndBombButNoBlockOrCollectable",
                              {"* * R G", "Gv U B O", "BB O Y Rw"},
                              {0, 0},
                              {1, 0},
                              {"x x x x", "x - x x", "- x x x"},
                              10,
                              "ColorBomb"},
                    // The row and the column of the cell dragged onto; the crossing cell goes once.
                    TakenCase{"TwoStripesOfCrossingDirectionsTakeARowAndAColumn",
                              {"G B O P", "Y Rh Gv B", "O P Y G", "B G O P"},
                              {1, 1},
                              {2, 1},
                              {"- - x -", "x x x x", "- - x -", "- - x -"},
                              7,
                              "LineVerticalHorizontal"},
                    TakenCase{"TwoVerticalStripesTakeARowToo",
                              {"G B O P", "Y Rv Gv B", "O P Y G", "B G O P"},
                              {2, 1},
                              {1, 1},
                              {"- x - -", "x x x x", "- x - -", "- x - -"},
                              7,
                              "LineVerticalHorizontal"},
                    // Centred on the corner cell dragged onto: only the on-board part of the square.
                    TakenCase{"TwoWrappedCandiesAtTheEdgeTakeThePartOfTheSquareOnTheBoard",
                              {"Rw Gw B O", "G B O P", "B O P Y", "O P Y G"},
                              {1, 0},
                              {0, 0},
                              {"x x x -", "x x x -", "x x x -", "- - - -"},
                              9,
                              "CandyWrap"},
                    // A cross three wide around the cell dragged onto, each crossing cell once.
                    TakenCase{"WrappedWithStripedTakesACrossThreeWide",
                              {"G B O P Y", "B O P Y G", "O P Rw Gh B", "P Y G B O", "Y G B O P"},
                              {2, 2},
                              {3, 2},
                              {"- - x x x", "x x x x x", "x x x x x", "x x x x x", "- - x x x"},
                              21,
                              "LineVerticalHorizontal"}),
    [](const testing::TestParamInfo<TakenCase>& info) { return std::string(info.param.name); });

TEST_F(ComboTest, CrossingStripesShowBothLineEffectsOverTheCrossingCell) {
    LoadPicture({"G B O P", "Y Rh Gv B", "O P Y G", "B G O P"});
    StartPlay();
    ASSERT_TRUE(SwapAndLand({1, 1}, {2, 1}));
    EXPECT_EQ(ActiveCopies(board->fxPool->horizontalStripedCandyExplosion), 4);
    EXPECT_EQ(ActiveCopies(board->fxPool->verticalStripedCandyExplosion), 4);
}

TEST_F(ComboTest, TheBombsEffectShowsWhereThePressedTileEnded) {
    LoadPicture(RedsAmongOthers);
    StartPlay();
    // The red candy is pressed and ends on the bomb's cell; the bomb ends on the red's.
    const Engine::Vector3 pressedEnds = At(0, 0)->transform().position();
    const Engine::Vector3 bombEnds = At(1, 0)->transform().position();
    ASSERT_TRUE(SwapAndLand({1, 0}, {0, 0}));
    // One from the bomb's own explosion where it stood, one from the combo where the pressed tile ended.
    std::vector<Engine::Vector3> shown;
    const Core::ObjectPool* pool = board->fxPool->colorBombExplosion;
    for (std::size_t i = 0; i < pool->transform().childCount(); ++i) {
        const Engine::GameObject& effect = pool->transform().GetChild(i).gameObject();
        if (effect.activeSelf()) {
            shown.push_back(effect.transform().position());
        }
    }
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), bombEnds), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), pressedEnds), 1);
}

TEST_F(ComboTest, AStripeSwappedWithAPlainCandyNeedsAMatch) {
    LoadPicture({"Rh G B O", "G B O R", "B O R G"});
    StartPlay();
    EXPECT_FALSE(SwapAndLand({0, 0}, {1, 0}));
    EXPECT_EQ(Played("Error"), 1);
    EXPECT_EQ(board->currentLimit, 20);
}

// ---- the colour bomb with a striped or wrapped candy waits ----

TEST_F(ComboTest, BombWithAStripeTurnsItsColourStripedThatFireLaterThenTheBoardFalls) {
    LoadPicture({"* Bh G R", "B G R G", "R B O B", "G O B Y"});
    StartPlay();
    ASSERT_TRUE(SwapAndLand({0, 0}, {1, 0}));
    const double resolved = Now();

    // Every blue candy, the swapped stripe included, is now a blue striped candy in the same cell.
    const std::vector<Cell> blues{{0, 0}, {0, 1}, {1, 2}, {3, 2}, {2, 3}};
    std::vector<Common::TileHandle> generated;
    for (const auto& [x, y] : blues) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const Common::Tile* tile = TileAt(x, y);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Kind(), Common::TileKind::StripedCandy);
        EXPECT_EQ(tile->AsCandy()->color, Common::CandyColor::Blue);
        generated.push_back(tile->Handle());
    }
    EXPECT_EQ(At(1, 0), nullptr) << "the bomb is gone; nothing falls while the stripes wait";
    EXPECT_FALSE(board->inputLocked) << "not locked until the gravity pass";
    EXPECT_FALSE(board->IsAtRest());
    // Yet the pointer is held meanwhile: a drag would move the waiting candies or swap them as they fire.
    EXPECT_FALSE(session->Drag(0, 0, 0, 1)) << "two of the new stripes would make a combo";
    EXPECT_EQ(board->currentLimit, 19);

    RunSeconds(1.5 - 1.0 / 60.0 - (Now() - resolved));
    EXPECT_TRUE(
        std::all_of(generated.begin(), generated.end(), [](const auto& h) { return h.Get() != nullptr; }));
    while (generated.front().Get() != nullptr) {
        RunFrames(1);
    }
    EXPECT_NEAR(Now() - resolved, 1.5, 1e-6);
    EXPECT_TRUE(std::none_of(generated.begin(), generated.end(), [](const auto& h) {
        return h.Get() != nullptr;
    })) << "all of them fire in the same frame";
    EXPECT_TRUE(board->inputLocked);
    const double fired = Now();
    while (At(0, 0) == nullptr) {
        RunFrames(1);
    }
    EXPECT_NEAR(Now() - fired, 0.2, 1e-6) << "gravity waits a fifth of a second";
    EXPECT_TRUE(Settle());
}

TEST_F(ComboTest, BombWithAWrappedCandyTurnsItsColourWrapped) {
    LoadPicture({"* Gw R B", "G R B G", "B G O R"});
    StartPlay();
    ASSERT_TRUE(SwapAndLand({1, 0}, {0, 0}));
    for (const Cell& cell : std::vector<Cell>{{0, 0}, {0, 1}, {3, 1}, {1, 2}}) {
        const Common::Tile* tile = TileAt(cell.first, cell.second);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Kind(), Common::TileKind::WrappedCandy);
        EXPECT_EQ(tile->AsCandy()->color, Common::CandyColor::Green);
    }
    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_TRUE(Settle());
}

// ---- water ----

TEST_F(ComboTest, StripesOnWaterSpreadItOverEverythingTheTakenTilesInvolve) {
    LoadPicture({"G B O P", "Y Rh:w Gv B", "O P Y G", "B G O P"});
    StartPlay();
    ASSERT_TRUE(SwapAndLand({1, 1}, {2, 1}));
    for (int i = 0; i < 16; ++i) {
        // The row and column taken, and the column of the vertical stripe, which brings its own line.
        const bool inLines = i / 4 == 1 || i % 4 == 2 || i % 4 == 1;
        EXPECT_EQ(board->level->tiles[static_cast<std::size_t>(i)]->elementType == Common::ElementType::Water,
                  inLines)
            << "cell " << i % 4 << "," << i / 4;
    }
}

TEST_F(ComboTest, ADryComboSpreadsNoWater) {
    LoadPicture({"G B O:w P", "Y Rh Gv B", "O P Y G"});
    StartPlay();
    ASSERT_TRUE(SwapAndLand({1, 1}, {2, 1}));
    EXPECT_EQ(Played("WaterExpand"), 0);
}

// ---- the colour bomb as the only move ----

TEST_F(ComboTest, ABoardWhoseOnlyMoveIsABombIsNotRegeneratedHintsTheBombAndTakesIt) {
    // No swap lines up three; the bomb stands next to candies.
    LoadPicture({"R G B O", "G * O R", "B O R G"});
    StartPlay();
    ASSERT_TRUE(board->GetPossibleSwapsWithoutBoosters().empty());
    RunSeconds(6.0);
    EXPECT_TRUE(sceneServices.popups.empty()) << "no regeneration";
    const std::vector<Engine::GameObject*> hint = board->suggestedMatch;
    ASSERT_EQ(hint.size(), 2u);
    EXPECT_EQ(hint[0], At(1, 1));
    const Common::Tile* neighbour = hint[1]->GetComponent<Common::Tile>();
    EXPECT_TRUE(SwapAndLand({1, 1}, {neighbour->x, neighbour->y}));
    // The bomb's own explosion, its part of the combo, and the combo's end.
    EXPECT_EQ(Played("ColorBomb"), 3);
    EXPECT_TRUE(Settle());
}

} // namespace
} // namespace Lumora::Testing
