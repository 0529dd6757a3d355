/*
 * Drives a real board through explosions and checks which tiles are reached, what is removed, and
 * which scores, sounds, effects and goal counts result. A test loads a board drawn as rows of text
 * tokens, calls one of the board's explosion entry points and then reads the state left behind.
 * The first half covers the walk that builds the list of tiles and the choice of a colour bomb's
 * colour; the second half covers removal, power-ups, tiles that are already gone, and the delayed
 * firing of generated tiles. The board, HUD and sound record come from the fixture, so LoadPicture
 * has to run before tiles are looked up.
 */
#include "core/object_pool.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "game/common/board_fixture.h"
#include "game/common/level/level.h"
#include "game/common/pools/fx_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Lumora::Testing {
namespace {

using Engine::GameObject;
using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;

// The score expectations below are sums of these three values, so they have to agree with the
// scores the fixture's board works with.
constexpr int CandyScore = 20;
constexpr int SpecialCandyScore = 60;
constexpr int BlockScore = 40;

// Explosions on a real board: which tiles a blast reaches, and what taking them off does.
class ExplosionTest : public BoardFixture {
protected:
    // The cell is read from the tile component, not searched on the board, so it also works for a
    // tile that has left its cell. The object must carry a Tile.
    static Cell CellOf(const GameObject* object) {
        const auto* tile = object->GetComponent<Common::Tile>();
        return {tile->x, tile->y};
    }

    // Runs the walk on an empty list and turns the result into cells, keeping the order. The walk
    // is not a pure query: it also sets the Kill trigger on active plain candies it reaches, as a
    // later test shows.
    Cells Listed(int x, int y) {
        std::vector<GameObject*> listed;
        board->UpdateListWithAllTilesExplodedBy(At(x, y), listed);
        Cells cells;
        for (const GameObject* object : listed) {
            cells.push_back(CellOf(object));
        }
        return cells;
    }

    int Played(const std::string& sound) const {
        const std::vector<std::string> sounds = SoundsPlayed();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    // Counts the active children under the pool's transform, which tells how many copies of an
    // effect are showing. Copies that went back to the pool are inactive and drop out.
    static int ActiveCopies(const Core::ObjectPool* pool) {
        int active = 0;
        for (std::size_t i = 0; i < pool->transform().childCount(); ++i) {
            active += pool->transform().GetChild(i).gameObject().activeSelf() ? 1 : 0;
        }
        return active;
    }

    int Candies(Common::CandyColor color) const { return board->gameState.collectedCandies[color]; }
};

// ---- the explosion list ----

struct WalkCase {
    // Becomes part of the generated test's name, so it has to be unique in its suite and made of
    // letters, digits and underscores. The same holds for the other case structs here.
    const char* name;
    // One string per row, top row first, with tokens separated by spaces. A colour letter may be
    // followed by h, v or w for a horizontal stripe, a vertical stripe or a wrapped candy; # is a
    // hole, . an empty cell and * a colour bomb.
    std::vector<std::string> picture;
    Cell start;
    // Cells are {x, y} pairs, and the start itself is part of the expected list.
    Cells listed;
};

class ExplosionWalk : public ExplosionTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(ExplosionWalk, ListsEachReachedTileOnceInTheOrderTheWalkFirstMeetsIt) {
    const WalkCase& c = GetParam();
    LoadPicture(c.picture);

    // Comparing whole vectors catches a wrong order and a repeated tile as well as a missing one.
    EXPECT_EQ(Listed(c.start.first, c.start.second), c.listed);
}

// The walk goes depth first: a special candy met on the way adds its own blast before the outer
// one continues. In ColourBombCaughtInABlast the row gives (0,0), (1,0) and the bomb at (2,0). The
// bomb picks green and skips (1,0) as already listed; the green stripe at (3,1) then brings in
// (3,0) and (3,2), and the last green follows at (0,2).
INSTANTIATE_TEST_SUITE_P(
    Blasts, ExplosionWalk,
    testing::Values(
        // The stripe first, then its row left to right, past the hole and the empty cell.
        WalkCase{"HorizontalStripeInTheTopRow",
                 {"B G Rh # . O P Y G", "G B O P Y G B O P"},
                 {2, 0},
                 {{2, 0}, {0, 0}, {1, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}},
        WalkCase{"VerticalStripeAcrossAHoleAndAGap",
                 {"G Bv O", "P # Y", "Y . G", "O R P"},
                 {1, 0},
                 {{1, 0}, {1, 3}}},
        WalkCase{
            "WrappedCandyInACorner", {"Rw G B", "O P Y", "G B O"}, {0, 0}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        WalkCase{"WrappedCandyInTheMiddle",
                 {"G B O", "P Rw Y", "O Y G"},
                 {1, 1},
                 {{1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
        // The square up to the stripe, the stripe and its whole row, then the rest of the square.
        WalkCase{"StripeInsideAWrappedSquare",
                 {"G B O P", "Y Rw Gh B", "O P Y G"},
                 {1, 1},
                 {{1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}}},
        WalkCase{"TwoStripesInOneRow", {"G Rh B Bh", "O P Y G"}, {1, 0}, {{1, 0}, {0, 0}, {2, 0}, {3, 0}}},
        // The second stripe's column comes in when the walk reaches it.
        WalkCase{"StripeReachingACrossingStripe",
                 {"G Rh B Bv", "O P Y G", "Y G O P"},
                 {1, 0},
                 {{1, 0}, {0, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}},
        // Green is the most frequent colour; the green stripe among its candies fires at once.
        WalkCase{"ColourBombCaughtInABlast",
                 {"Bh G * O", "P B Y Gv", "G Y P G"},
                 {0, 0},
                 {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {3, 0}, {3, 2}, {0, 2}}},
        // A layered crate stays in its own blast's answer, yet is listed; unbreakable blocks and
        // collectables are never listed.
        WalkCase{"BlocksAndCollectablesInARow", {"C3 Rh U BB S"}, {1, 0}, {{1, 0}, {0, 0}, {4, 0}}},
        WalkCase{"ColourBombOnABoardWithoutCandies", {"* C", "U S"}, {0, 0}, {{0, 0}}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST_F(ExplosionTest, AWalkAddsToWhatTheListAlreadyHoldsWithoutRepeatingIt) {
    LoadPicture({"G Rh B", "O P Y"});
    // The list starts with (2,0), so the first walk adds the stripe and (0,0) and skips (2,0). A
    // null start adds nothing, and repeating the walk finds its tiles listed already.
    std::vector<GameObject*> listed{At(2, 0)};

    board->UpdateListWithAllTilesExplodedBy(At(1, 0), listed);
    board->UpdateListWithAllTilesExplodedBy(nullptr, listed);
    board->UpdateListWithAllTilesExplodedBy(At(1, 0), listed);

    EXPECT_EQ(listed, (std::vector<GameObject*>{At(2, 0), At(1, 0), At(0, 0)}));
}

TEST_F(ExplosionTest, APlainCandyWhoseObjectIsInactiveIsListedWithoutItsKillAnimation) {
    LoadPicture({"G Rh B", "O P Y"});
    // An inactive object still occupies its cell, so the walk lists it; just the animation trigger
    // is held back.
    At(2, 0)->SetActive(false);

    const Cells listed = Listed(1, 0);

    EXPECT_EQ(listed, (Cells{{1, 0}, {0, 0}, {2, 0}}));
    EXPECT_TRUE(At(0, 0)->GetComponent<Engine::Animator>()->IsTriggerSet("Kill"));
    EXPECT_FALSE(At(2, 0)->GetComponent<Engine::Animator>()->IsTriggerSet("Kill"));
}

// ---- the colour bomb's colour ----

struct ColourCase {
    const char* name;
    std::vector<std::string> picture;
    Common::CandyColor expected;
};

// Shares the board helpers with the other suites, while the parameter supplies the picture and the
// winning colour.
class ColourBombColour : public ExplosionTest, public testing::WithParamInterface<ColourCase> {};

TEST_P(ColourBombColour, IsTheMostFrequentCandyColourWithTiesToTheColourMetLater) {
    const ColourCase& c = GetParam();
    LoadPicture(c.picture);

    // Stripes and wrapped candies count with the plain ones: in the first case red has three, none
    // of them plain, against two greens. In the second case blue and red have three each, and red
    // wins because it is met later when reading row by row.
    EXPECT_EQ(board->GetColorWithMostCandies(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ColourBombColour,
    testing::Values(
        ColourCase{"StripedAndWrappedCountForTheirColour", {"G Rh Rw", "Rv G B"}, Common::CandyColor::Red},
        ColourCase{"BlueMetFirstTiesWithRed", {"B R B R", "B R * C"}, Common::CandyColor::Red},
        ColourCase{"RedMetFirstTiesWithBlue", {"R B R B", "R B * C"}, Common::CandyColor::Blue},
        // Ties go to the later colour even when a third colour is met between them.
        ColourCase{"LaterTieWinsOverEarlierOnes", {"Y G Y G", "O O Y G"}, Common::CandyColor::Green}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST_F(ExplosionTest, TheColourBombsTargetsAreTheCandiesOfThatColourInCellOrder) {
    LoadPicture({"R B Rh", "* Rw G"});

    // The order is row by row, left to right. Striped and wrapped reds belong to the targets,
    // while the colour bomb itself has no place among them.
    EXPECT_EQ(board->GetTilesWithCandyOfColor(Common::CandyColor::Red),
              (std::vector<GameObject*>{At(0, 0), At(2, 0), At(1, 1)}));
    EXPECT_TRUE(board->GetTilesWithCandyOfColor(Common::CandyColor::Yellow).empty());
}

// ---- taking tiles off ----

TEST_F(ExplosionTest, AWrappedCandyWithEightNeighboursTakesOffNineTilesWithNineMatchSounds) {
    LoadPicture({"G B O", "P Rw Y", "O Y G"});
    // The objects are remembered up front, because At returns null for these cells after the blast
    // and the test still has to see that they were deactivated.
    std::vector<GameObject*> objects;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            objects.push_back(At(x, y));
        }
    }

    // Loading the board may have refreshed the goals already, so the check below compares against
    // this count: one refresh for the whole blast, not one per tile.
    const int refreshes = hud.goalRefreshes;

    board->SolveTileExplosion(At(1, 1), false);

    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(At(x, y), nullptr) << x << "," << y;
        }
    }
    for (const GameObject* object : objects) {
        EXPECT_FALSE(object->activeSelf()) << "back in its pool: " << object->name;
    }
    EXPECT_EQ(Played("CandyMatch"), 9);
    EXPECT_EQ(Played("CandyWrap"), 1);
    // 60 for the wrapped candy plus 8 * 20 for its neighbours makes 220, and the HUD must show the
    // same number.
    EXPECT_EQ(board->gameState.score, SpecialCandyScore + 8 * CandyScore);
    EXPECT_EQ(hud.lastScore, SpecialCandyScore + 8 * CandyScore);
    EXPECT_EQ(hud.goalRefreshes, refreshes + 1);
    EXPECT_EQ(Candies(Common::CandyColor::Red), 1);
    EXPECT_EQ(Candies(Common::CandyColor::Green), 2);
    EXPECT_EQ(Candies(Common::CandyColor::Orange), 2);
    EXPECT_EQ(Candies(Common::CandyColor::Yellow), 2);
    EXPECT_EQ(ActiveCopies(board->fxPool->wrappedCandyExplosion), 1);
    EXPECT_EQ(ActiveCopies(board->fxPool->greenCandyExplosion), 2);
}

TEST_F(ExplosionTest, AStripeInTheTopRowEmptiesItsRowAndDrawsALineOverEachTileItReached) {
    LoadPicture({"B G Rh # . O P Y G", "G B O P Y G B O P"});

    board->SolveTileExplosion(At(2, 0), false);

    // The hole at x = 3 and the empty cell at x = 4 read as null before the blast too; the counts
    // further down show that seven tiles were really taken off.
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(At(x, 0), nullptr) << x;
        EXPECT_NE(At(x, 1), nullptr) << x;
    }
    // Nine columns less the hole and the gap leave seven tiles, hence seven line effects. The line
    // sound belongs to the stripe and plays once.
    EXPECT_EQ(ActiveCopies(board->fxPool->horizontalStripedCandyExplosion), 7);
    EXPECT_EQ(ActiveCopies(board->fxPool->verticalStripedCandyExplosion), 0);
    EXPECT_EQ(Played("CandyMatch"), 7);
    EXPECT_EQ(Played("LineVerticalHorizontal"), 1);
    EXPECT_EQ(board->gameState.score, SpecialCandyScore + 6 * CandyScore);
}

TEST_F(ExplosionTest, AColourBombCaughtInABlastTakesOffItsColourAndTheStripesAmongThemFire) {
    LoadPicture({"Bh G * O", "P B Y Gv", "G Y P G"});

    board->SolveTileExplosion(At(0, 0), false);

    // The first row goes with the blue stripe, (3,1) and (0,2) go because the bomb picks green,
    // and (3,2) is both green and in the column of the green stripe.
    const Cells emptied = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {0, 2}};
    for (const auto& [x, y] : emptied) {
        EXPECT_EQ(At(x, y), nullptr) << x << "," << y;
    }
    // A plain blue candy outside both lines stays, so the bomb took green and not the colour of
    // the stripe that set it off.
    EXPECT_NE(At(1, 1), nullptr);
    EXPECT_EQ(Played("CandyMatch"), 7);
    EXPECT_EQ(Played("ColorBomb"), 1);
    // One for the blue stripe and one for the green stripe that the colour bomb set off.
    EXPECT_EQ(Played("LineVerticalHorizontal"), 2);
    EXPECT_EQ(Candies(Common::CandyColor::Green), 4);
    EXPECT_EQ(Candies(Common::CandyColor::Orange), 1);
    // The colour bomb itself counts for no goal but scores as a special candy.
    EXPECT_EQ(board->gameState.score, 3 * SpecialCandyScore + 4 * CandyScore);
}

TEST_F(ExplosionTest, SpecialBlocksReachedByABlastScoreAsListedTilesAndAgainForTheirHit) {
    LoadPicture({"C Rh G", "O P Y"});

    board->SolveTileExplosion(At(1, 0), true);

    EXPECT_EQ(At(0, 0), nullptr);
    // 60 for the stripe, 20 for the green candy and 40 twice for the one crate make 160. The
    // crate's sound and its goal count still go up just once.
    EXPECT_EQ(board->gameState.score, SpecialCandyScore + CandyScore + 2 * BlockScore);
    EXPECT_EQ(Played("WoodenCrate"), 1);
    EXPECT_EQ(board->gameState.collectedSpecialBlocks[Common::SpecialBlockType::WoodenCrate], 1);
    // Once from the crate's own effect, once from its hit.
    EXPECT_EQ(ActiveCopies(board->fxPool->woodenCrateExplosion), 2);
}

TEST_F(ExplosionTest, ATileWithoutATileComponentScoresNothingAndOnlyTheMatchSoundPlays) {
    LoadPicture({"R G B"});
    // A bare object without a Tile and in no cell of the board. The call returns 0 before running
    // either action and does not deactivate the object, but the match sound has already been
    // played by then.
    GameObject& stray = scene->CreateObject("Stray");
    bool ranBefore = false;
    bool ranAfter = false;

    const int score = board->ExplodeTileAndReturnScore(
        &stray, [&] { ranBefore = true; }, [&] { ranAfter = true; });

    EXPECT_EQ(score, 0);
    EXPECT_FALSE(ranBefore);
    EXPECT_FALSE(ranAfter);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"CandyMatch"}));
    EXPECT_TRUE(stray.activeSelf());
}

TEST_F(ExplosionTest, RemovingOneTileRunsBothActionsInOrderAndLeavesTheScoreToTheCaller) {
    LoadPicture({"R G B"});
    GameObject* red = At(0, 0);
    std::vector<std::string> steps;

    // Both actions look at the cell while they run. They must find the tile still there, so code
    // passed as the second action may still rely on the board holding it; the tile leaves its cell
    // after that and before the call returns.
    const int score = board->ExplodeTileAndReturnScore(
        red, [&] { steps.push_back(At(0, 0) == red ? "before, on board" : "before, gone"); },
        [&] { steps.push_back(At(0, 0) == red ? "after, on board" : "after, gone"); });

    EXPECT_EQ(score, CandyScore);
    EXPECT_EQ(steps, (std::vector<std::string>{"before, on board", "after, on board"}));
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_FALSE(red->activeSelf());
    EXPECT_EQ(Candies(Common::CandyColor::Red), 1);
    // The goal count has gone up inside the call but the score has not, so a caller that drops the
    // return value loses the points.
    EXPECT_EQ(board->gameState.score, 0);
}

// ---- one tile without a chain ----

TEST_F(ExplosionTest, ASingleTileExplosionTakesOffOnlyTheTileEvenASpecialCandy) {
    LoadPicture({"G Rh B", "O P Y"});
    const int refreshes = hud.goalRefreshes;

    board->SolveSingleTileExplosion(At(1, 0), false);

    EXPECT_EQ(At(1, 0), nullptr);
    // The striped candy's row neighbours stay, because this entry point does not run the walk. The
    // candy still earns its 60 points as a special candy.
    EXPECT_NE(At(0, 0), nullptr);
    EXPECT_NE(At(2, 0), nullptr);
    EXPECT_EQ(Played("CandyMatch"), 1);
    EXPECT_EQ(board->gameState.score, SpecialCandyScore);
    EXPECT_EQ(hud.goalRefreshes, refreshes + 1);
}

struct StayingTileCase {
    const char* name;
    // The text after the colon puts an element under the tile; i stands for ice here.
    const char* token;
};

class SingleExplosionOnAStayingTile : public ExplosionTest,
                                      public testing::WithParamInterface<StayingTileCase> {};

TEST_P(SingleExplosionOnAStayingTile, HitsTheElementUnderItButLeavesTheTile) {
    LoadPicture({std::string("G ") + GetParam().token + " B", "O P Y"});
    GameObject* staying = At(1, 0);

    board->SolveSingleTileExplosion(staying, true);

    EXPECT_EQ(At(1, 0), staying);
    EXPECT_TRUE(staying->activeSelf());
    // Index 1 is cell (1,0) of this board three cells wide: y * width + x = 0 * 3 + 1. Both the
    // level data and the board's own element have to be cleared, or the two would disagree.
    EXPECT_EQ(board->level->tiles[1]->elementType, Common::ElementType::None);
    EXPECT_EQ(board->GetElementAt(Common::ElementType::Ice, 1), nullptr);
    EXPECT_EQ(board->gameState.collectedElements[Common::ElementType::Ice], 1);
    // The ice sound stands alone: a tile that stays plays no match sound.
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"Ice"}));
}

INSTANTIATE_TEST_SUITE_P(Tiles, SingleExplosionOnAStayingTile,
                         testing::Values(StayingTileCase{"BeachBall", "BB:i"},
                                         StayingTileCase{"Unbreakable", "U:i"}),
                         [](const testing::TestParamInfo<StayingTileCase>& info) {
                             // The info parameter carries the case, and its name field replaces
                             // the numeric suffix GoogleTest would use.
                             return std::string(info.param.name);
                         });

TEST_F(ExplosionTest, ASingleTileExplosionHitsTheNeighbouringBlocksOnlyWhenAsked) {
    // The board is loaded afresh in each round, so the second one does not inherit the cell
    // emptied by the first. The crates sit to the left, right and below the red candy.
    for (const bool neighbours : {false, true}) {
        SCOPED_TRACE(neighbours ? "with neighbours" : "without neighbours");
        LoadPicture({"C R C", "O C Y"});
        // Needed after the blast, when At may return null for this cell, to tell whether the
        // object itself was deactivated.
        GameObject* left = At(0, 0);

        board->SolveSingleTileExplosion(At(1, 0), neighbours);

        EXPECT_EQ(At(1, 0), nullptr);
        EXPECT_EQ(At(0, 0) == nullptr, neighbours);
        EXPECT_EQ(At(2, 0) == nullptr, neighbours);
        EXPECT_EQ(At(1, 1) == nullptr, neighbours);
        EXPECT_EQ(left->activeSelf(), !neighbours);
    }
}

TEST_F(ExplosionTest, ASingleTileExplosionOnACrateTakesOneLayerAndKeepsItsNeighbours) {
    LoadPicture({"C R", "C3 Y"});

    board->SolveSingleTileExplosion(At(0, 1), true);

    // Guards the layer check, which dereferences the tile. Three layers less one hit leaves two,
    // so the crate keeps its cell.
    ASSERT_NE(TileAt(0, 1), nullptr);
    EXPECT_EQ(TileAt(0, 1)->Layer(), 2);
    // The neighbouring crate is hit, the crate's own candy neighbours are not blocks.
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_NE(At(1, 1), nullptr);
    EXPECT_EQ(Played("WoodenCrate"), 2);
    // Three block scores, 120 points, fall due for two crates, although just two crate sounds
    // play; score and sound are not counted in step.
    EXPECT_EQ(board->gameState.score, 3 * BlockScore);
}

// ---- power-ups ----

TEST_F(ExplosionTest, APowerUpOnACandyOnHoneyTakesTheCandyAndLeavesTheHoney) {
    LoadPicture({"C R:h2 G", "O B Y"});
    GameObject* honey = board->GetElementAt(Common::ElementType::Honey, 1);

    // Honey with two layers lies under the candy at index 1. The candy goes, yet the element
    // object and its layer count must come out unchanged, unlike the ice in the single-tile test
    // above.
    board->SolveTileExplosionViaPowerUp(At(1, 0));

    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_EQ(board->GetElementAt(Common::ElementType::Honey, 1), honey);
    EXPECT_EQ(board->level->tiles[1]->Layer, 2);
    // No neighbouring block is hit on this path.
    EXPECT_NE(At(0, 0), nullptr);
    EXPECT_EQ(board->gameState.score, CandyScore);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"CandyMatch"}));
}

TEST_F(ExplosionTest, APowerUpOnSeveralTilesBuildsOneListAndHitsBlocksInTheExplodedCellsOnly) {
    LoadPicture({"G Rh C2 B", "O P C Y", "Y O G P"});
    GameObject* besideCrate = At(2, 1);
    const int refreshes = hud.goalRefreshes;

    // The walks fill one shared list: the stripe, (0,0), the crate at (2,0), (3,0), then the
    // yellow at (0,2). The third target is in the list by then and adds nothing.
    board->SolveTilesExplosionViaPowerUp({At(1, 0), At(0, 2), At(2, 0)});

    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(At(x, 0) == nullptr, x != 2) << x;
    }
    // The crate in the row is listed and hit once; the crate below it stays untouched.
    ASSERT_NE(TileAt(2, 0), nullptr);
    EXPECT_EQ(TileAt(2, 0)->Layer(), 1);
    EXPECT_EQ(At(2, 1), besideCrate);
    EXPECT_EQ(At(0, 2), nullptr);
    // Five tiles are listed, and the match sound counts the crate too although it stays on the
    // board.
    EXPECT_EQ(Played("CandyMatch"), 5);
    // 60 + 3 * 20 + 2 * 40 = 200. The crate earns 40 as a listed tile and 40 for its hit, as in
    // the earlier crate test, whether or not it breaks.
    EXPECT_EQ(board->gameState.score, SpecialCandyScore + 3 * CandyScore + 2 * BlockScore);
    EXPECT_EQ(hud.goalRefreshes, refreshes + 1);
}

// ---- tiles already taken off ----

using Entry = std::function<void(Common::GameBoard&, GameObject*)>;

struct EntryCase {
    const char* name;
    Entry explode;
};

class AlreadyRemovedTile : public ExplosionTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(AlreadyRemovedTile, IsNotExplodedAgainNorDisturbsTheTileNowInItsCell) {
    LoadPicture({"R Rh G:j2", "O P Y"});
    GameObject* red = At(0, 0);
    GameObject* green = At(2, 0);
    // The stripe clears the whole row, which leaves red and green as pointers to tiles that are
    // off the board.
    board->SolveTileExplosion(At(1, 0), true);
    ASSERT_FALSE(red->activeSelf());
    // Puts a new tile in the cell that red still remembers as its own. An explosion that trusted
    // the stored coordinates would take this one off.
    GameObject* wrapped = board->CreateWrappedTile(0, 0, Common::CandyColor::Blue);
    // These values are taken after the first blast and the new tile, so a difference later on can
    // come just from the two repeated calls.
    const int score = board->gameState.score;
    const int layer = board->level->tiles[2]->Layer;
    const std::size_t sounds = SoundsPlayed().size();
    const int refreshes = hud.goalRefreshes;

    GetParam().explode(*board, red);
    GetParam().explode(*board, green);

    EXPECT_EQ(At(0, 0), wrapped);
    EXPECT_TRUE(wrapped->activeSelf());
    EXPECT_EQ(board->gameState.score, score);
    EXPECT_EQ(board->level->tiles[2]->Layer, layer);
    EXPECT_EQ(SoundsPlayed().size(), sounds);
    // Two reds, the plain candy and the stripe, were counted by the first blast; a second count
    // for the plain one would make it three.
    EXPECT_EQ(Candies(Common::CandyColor::Red), 2);
    EXPECT_EQ(Candies(Common::CandyColor::Green), 1);
    EXPECT_EQ(hud.goalRefreshes, refreshes);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, AlreadyRemovedTile,
    testing::Values(
        EntryCase{"WithChain", [](Common::GameBoard& b, GameObject* t) { b.SolveTileExplosion(t, false); }},
        EntryCase{"Single", [](Common::GameBoard& b, GameObject* t) { b.SolveSingleTileExplosion(t, true); }},
        EntryCase{"PowerUp", [](Common::GameBoard& b, GameObject* t) { b.SolveTileExplosionViaPowerUp(t); }}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(ExplosionTest, ATileWhoseCellNoLongerHoldsItIsSkippedEvenWhileActive) {
    LoadPicture({"R G B", "O P Y"});
    GameObject* red = At(0, 0);
    // Clears the cell without deactivating the tile, so being active is not enough to be exploded:
    // the cell must still hold this very object.
    board->SetTile(nullptr, 0, 0);

    board->SolveTileExplosion(red, false);

    EXPECT_TRUE(red->activeSelf());
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_EQ(Candies(Common::CandyColor::Red), 0);
}

// ---- the delayed explosion of generated tiles ----

TEST_F(ExplosionTest, GeneratedTilesFireOneAndAHalfSecondsLaterInOrderThenTheBoardFalls) {
    LoadPicture({"G Rh B O", "O P Y G", "B Gv P Y", "Y O G P"});
    const double start = Now();
    // The call merely schedules the blasts. The board counts as resolving from this moment, not
    // from the moment they fire.
    board->ExplodeGeneratedTiles({At(1, 0), At(1, 2)});
    EXPECT_TRUE(board->IsResolving());

    // One frame short of the delay: ninety frames make 1.5 seconds at a sixtieth of a second each,
    // so nothing may have happened yet.
    RunFrames(89);
    EXPECT_NE(At(1, 0), nullptr);
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_TRUE(board->IsResolving());

    RunFrames(1);
    EXPECT_NEAR(Now() - start, 1.5, 1e-9);
    // The row of the first, then the column of the second.
    for (int i = 0; i < 4; ++i) {
        // The index serves as column for the first stripe's row and as row for the second stripe's
        // column; the board is four by four, so one loop covers both.
        EXPECT_EQ(At(i, 0), nullptr) << i;
        EXPECT_EQ(At(1, i), nullptr) << i;
    }
    EXPECT_NE(At(0, 2), nullptr);
    EXPECT_EQ(Played("LineVerticalHorizontal"), 2);
    // Firing does not finish the work: the board stays busy and the input stays locked while the
    // gaps still have to be filled.
    EXPECT_TRUE(board->IsResolving());
    EXPECT_TRUE(board->inputLocked);

    // Leaves ample time for the tiles to fall. The gaps in the top row can be closed just by new
    // tiles, as nothing lies above them.
    RunSeconds(10);
    for (int x = 0; x < 4; ++x) {
        EXPECT_NE(At(x, 0), nullptr) << "refilled " << x;
    }
}

TEST_F(ExplosionTest, AGeneratedTileTakenOffByAnEarlierOneOfTheListIsNotFiredTwice) {
    LoadPicture({"G Rh B Bv", "O P Y G", "Y O G P"});
    // The first stripe's row reaches the second stripe, whose column fires with it. When the list
    // gets to the second stripe, it is off the board and is skipped.
    board->ExplodeGeneratedTiles({At(1, 0), At(3, 0)});

    RunFrames(90);

    EXPECT_EQ(Played("LineVerticalHorizontal"), 2);
    // Four tiles in the row and two more in the last column. A repeated firing would also show up
    // as a third line sound.
    EXPECT_EQ(Played("CandyMatch"), 6);
    EXPECT_EQ(board->gameState.score, 2 * SpecialCandyScore + 4 * CandyScore);
}

TEST_F(ExplosionTest, ADelayedExplosionOfAnEarlierLevelLeavesTheReloadedBoardAlone) {
    const std::vector<std::string> picture{"G Rh B", "O P Y", "Y O G"};
    LoadPicture(picture);
    board->ExplodeGeneratedTiles({At(1, 0)});
    RunFrames(30);
    // The same picture puts a stripe in the same cell again, so a leftover blast from the first
    // load would find something to hit.
    LoadPicture(picture);

    // 30 + 60 frames reach the moment the first schedule would have fired. Nothing may go off, and
    // the reloaded board must not be stuck in the resolving state.
    RunFrames(60);

    EXPECT_NE(At(1, 0), nullptr);
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_FALSE(board->IsResolving());
}

} // namespace
} // namespace Lumora::Testing
