/*
 * Checks what a hit does to crates, sand and other special blocks, and to the honey, ice, jelly
 * and water lying under candies. Each test loads a board from a text picture, explodes tiles or
 * calls the hit functions directly, then compares the cells, score, collected counts, sounds and
 * active pool objects. The helpers of ElementHitTest read that state, and the parameterized suites
 * run the same steps over several boards or flags. Layered things are shown by one pooled object
 * per cell, which a hit swaps for another, so pointers taken before a hit may refer to an inactive
 * object afterwards.
 */
#include "core/layered_object_pool.h"
#include "core/pooled_layered_object.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "game/common/board_fixture.h"
#include "game/common/level/level.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/tile_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Lumora::Testing {
namespace {

using Common::ElementType;
using Common::SpecialBlockType;
using Engine::GameObject;
using Cell = std::pair<int, int>;

// Points per exploded candy, per layer taken off a block and per layer taken off an element; the
// expected scores below are sums of these.
constexpr int CandyScore = 20;
constexpr int BlockScore = 40;
constexpr int ElementScore = 100;

// What explosions do to the elements of their cells and to the special blocks at and beside them.
class ElementHitTest : public BoardFixture {
protected:
    // Counts exact matches of the name among the sounds so far, so it also catches a sound played
    // too often.
    int Played(const std::string& sound) const {
        const std::vector<std::string> sounds = SoundsPlayed();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    // Match handling explodes each matched tile in turn, with the pass's flag.
    void ExplodeMatch(const std::vector<Cell>& cells, bool didAnySpecialCandyExplode) {
        // All tiles are looked up before the first one explodes, because an explosion changes the
        // cells and a later lookup could find nothing there.
        std::vector<GameObject*> matched;
        for (const auto& [x, y] : cells) {
            matched.push_back(At(x, y));
        }
        for (GameObject* tile : matched) {
            board->SolveTileExplosion(tile, didAnySpecialCandyExplode);
        }
    }

    // An empty cell counts as 0 layers, which lets a case write "destroyed" as 0 layers left.
    int LayerAt(int x, int y) const {
        const Common::Tile* tile = TileAt(x, y);
        return tile != nullptr ? tile->Layer() : 0;
    }

    // Looks at the direct children of the pool's transform. Objects handed back are inactive, so
    // the active ones are those in use.
    static int ActiveCopies(const Core::ObjectPool* pool) {
        int active = 0;
        for (std::size_t i = 0; i < pool->transform().childCount(); ++i) {
            active += pool->transform().GetChild(i).gameObject().activeSelf() ? 1 : 0;
        }
        return active;
    }

    // The level's own record of a cell, kept apart from the object shown on the board. Cells are
    // numbered row by row: on a board 3 wide, column 1 of row 0 is index 1.
    Common::LevelTile& LevelCell(int idx) const {
        return *board->level->tiles[static_cast<std::size_t>(idx)];
    }
};

// ---- special blocks beside a match ----

struct CrateCase {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // One string per row from the top, cells separated by spaces. C3 is a crate with three layers,
    // and a plain C has one.
    std::vector<std::string> picture;
    // Cells are given as column, then row.
    std::vector<Cell> matched;
    bool didAnySpecialCandyExplode;
    Cell crate;
    // Out of the three layers the crate starts with.
    int layersLeft;
};

class CrateBesideAMatch : public ElementHitTest, public testing::WithParamInterface<CrateCase> {};

TEST_P(CrateBesideAMatch, LosesOneLayerPerAdjacentMatchedCandyUnlessASpecialCandyExploded) {
    const CrateCase& c = GetParam();
    LoadPicture(c.picture);
    // The expected number of hits follows from the layers: with 1 of 3 left there were 2.
    const int hits = 3 - c.layersLeft;

    ExplodeMatch(c.matched, c.didAnySpecialCandyExplode);

    EXPECT_EQ(LayerAt(c.crate.first, c.crate.second), c.layersLeft);
    EXPECT_TRUE(TileAt(c.crate.first, c.crate.second)->IsLayered);
    EXPECT_EQ(Played("WoodenCrate"), hits);
    EXPECT_EQ(board->gameState.score, static_cast<int>(c.matched.size()) * CandyScore + hits * BlockScore);
    // A block counts as collected when its last layer goes, and these crates all have at least one
    // left.
    EXPECT_EQ(board->gameState.collectedSpecialBlocks[SpecialBlockType::WoodenCrate], 0);
    // The crate's cell never holds more than the one object showing its layers.
    EXPECT_EQ(ActiveCopies(objects.tilePool->woodenCratePool), 1);
}

// In the L shape the crate at (1, 1) touches the matched cells (0, 1) and (1, 2). In the straight
// line it touches just (1, 0). The third case repeats the first with the flag set, and the crate
// loses nothing.
INSTANTIATE_TEST_SUITE_P(
    Matches, CrateBesideAMatch,
    testing::Values(
        // Next to two matched candies: one hit from each.
        CrateCase{"LShapeWithTheCrateInItsInnerCorner",
                  {"R G B", "R C3 O", "R R R"},
                  {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}},
                  false,
                  {1, 1},
                  1},
        CrateCase{
            "StraightLineBesideTheCrate", {"R R R", "G C3 B"}, {{0, 0}, {1, 0}, {2, 0}}, false, {1, 1}, 2},
        CrateCase{"SpecialCandyInThePass",
                  {"R G B", "R C3 O", "R R R"},
                  {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}},
                  true,
                  {1, 1},
                  3}),
    [](const testing::TestParamInfo<CrateCase>& info) { return std::string(info.param.name); });

// Two crates are watched: one in the row of the blast and one directly below the exploding candy,
// which can be reached only as a neighbour.
struct BlastCase {
    const char* name;
    bool didAnySpecialCandyExplode;
    bool powerUpMode;
    int layersLeftInTheRow;
    int layersLeftBelow;
};

class CratesAndABlast : public ElementHitTest, public testing::WithParamInterface<BlastCase> {};

TEST_P(CratesAndABlast, CostTheCrateInTheBlastALayerAndTheNeighboursOnlyWhenTheyMayBeHit) {
    const BlastCase& c = GetParam();
    // The mode is set on the scene's services before anything explodes, since it decides whether
    // neighbours may be hit.
    sceneServices.powerUpMode = c.powerUpMode;
    LoadPicture({"G Rh C3 B", "O C3 P Y"});

    board->SolveTileExplosion(At(1, 0), c.didAnySpecialCandyExplode);

    EXPECT_EQ(LayerAt(2, 0), c.layersLeftInTheRow);
    EXPECT_EQ(LayerAt(1, 1), c.layersLeftBelow);
    // When neighbours may be hit, the row's crate takes 3 hits and the lower one 1, so 4 in all.
    // In the other two cases only the blast itself counts, giving 1.
    const int hits = (3 - c.layersLeftInTheRow) + (3 - c.layersLeftBelow);
    EXPECT_EQ(Played("WoodenCrate"), hits);
    // The crate in the row also scores once as a listed tile.
    EXPECT_EQ(board->gameState.score, 60 + 2 * CandyScore + BlockScore + hits * BlockScore);
    const int cratesLeft = (c.layersLeftInTheRow > 0 ? 1 : 0) + (c.layersLeftBelow > 0 ? 1 : 0);
    EXPECT_EQ(ActiveCopies(objects.tilePool->woodenCratePool), cratesLeft);
    // Both crates are either still on the board or collected, so the two numbers add up to 2.
    EXPECT_EQ(board->gameState.collectedSpecialBlocks[SpecialBlockType::WoodenCrate], 2 - cratesLeft);
}

INSTANTIATE_TEST_SUITE_P(Passes, CratesAndABlast,
                         testing::Values(
                             // Hit beside the stripe, in the blast and beside the last candy of the row:
                             // every hit counts, whichever comes first.
                             BlastCase{"NeighboursMayBeHit", false, false, 0, 2},
                             BlastCase{"SpecialCandyInThePass", true, false, 2, 3},
                             BlastCase{"PowerUpMode", false, true, 2, 3}),
                         [](const testing::TestParamInfo<BlastCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ElementHitTest, WithoutASceneTheBoardIsNotInPowerUpMode) {
    // The board must cope with having no scene to ask. The crate below the match is still hit,
    // which shows that a missing scene reads as power-up mode being off.
    board->services.gameScene = nullptr;
    LoadPicture({"R R R", "G C B"});

    ExplodeMatch({{0, 0}, {1, 0}, {2, 0}}, false);

    EXPECT_EQ(At(1, 1), nullptr);
    EXPECT_EQ(Played("WoodenCrate"), 1);
}

TEST_F(ElementHitTest, UnbreakableBlocksAndPotSproutsBesideAMatchStayUntouched) {
    // U is the unbreakable block and T the pot sprout; both lie directly under a matched candy,
    // where a crate would lose a layer.
    LoadPicture({"R R R", "U T G"});
    GameObject* unbreakable = At(0, 1);
    GameObject* sprout = At(1, 1);

    ExplodeMatch({{0, 0}, {1, 0}, {2, 0}}, false);

    EXPECT_EQ(At(0, 1), unbreakable);
    EXPECT_EQ(At(1, 1), sprout);
    EXPECT_EQ(TileAt(0, 1)->Layer(), 1);
    // Exactly one sound per matched candy and nothing from the two blocks.
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>(3, "CandyMatch")));
    EXPECT_EQ(board->gameState.score, 3 * CandyScore);
}

TEST_F(ElementHitTest, ANonLayeredSandBlockGoesAtTheFirstHitAndMarksTheMove) {
    LoadPicture({"R R R", "G S C"});
    // Makes sure the mark is set by the explosion below and wasn't there from loading.
    ASSERT_FALSE(board->explodedSand);

    // The sand at (1, 1) and the crate at (2, 1) each have one matched candy above them, so a
    // single hit removes each.
    ExplodeMatch({{0, 0}, {1, 0}, {2, 0}}, false);

    EXPECT_EQ(At(1, 1), nullptr);
    EXPECT_EQ(At(2, 1), nullptr);
    EXPECT_TRUE(board->explodedSand);
    EXPECT_EQ(Played("Sand"), 1);
    EXPECT_EQ(Played("WoodenCrate"), 1);
    EXPECT_EQ(board->gameState.collectedSpecialBlocks[SpecialBlockType::Sand], 1);
    EXPECT_EQ(board->gameState.collectedSpecialBlocks[SpecialBlockType::WoodenCrate], 1);
}

TEST_F(ElementHitTest, ACrateHitAloneDoesNotMarkSand) {
    LoadPicture({"R C"});

    // Hits the block directly, without a match, so nothing but the crate could set the mark.
    board->DestroySpecialBlocksInternal(At(1, 0));

    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_FALSE(board->explodedSand);
}

TEST_F(ElementHitTest, AHitBlockIsReplacedInPlaceByTheObjectShowingItsRemainingLayers) {
    LoadPicture({"R G B", "O C3 P"});
    GameObject* crate = At(1, 1);
    // Copied before the hit, because the object at this cell is a different one afterwards.
    const Engine::Vector3 position = crate->transform().position();

    board->DestroySpecialBlocksInternal(crate);

    GameObject* replacement = At(1, 1);
    ASSERT_NE(replacement, nullptr);
    // The remaining layers are shown by another object, and the old one is deactivated. The new
    // tile must carry the board and the cell's coordinates, or later hits on it would not find
    // their place.
    EXPECT_NE(replacement, crate);
    EXPECT_FALSE(crate->activeSelf());
    const Common::Tile* shown = TileAt(1, 1);
    EXPECT_EQ(shown->Layer(), 2);
    EXPECT_TRUE(shown->IsLayered);
    EXPECT_EQ(shown->board, board);
    EXPECT_EQ(std::make_pair(shown->x, shown->y), std::make_pair(1, 1));
    // The layer count is held by the tile and by the pooled object, and the two have to agree.
    EXPECT_EQ(replacement->GetComponent<Core::PooledLayeredObject>()->Layer, 2);
    EXPECT_FLOAT_EQ(replacement->transform().position().x, position.x);
    EXPECT_FLOAT_EQ(replacement->transform().position().y, position.y);
    EXPECT_EQ(board->gameState.score, BlockScore);
    EXPECT_EQ(ActiveCopies(board->fxPool->woodenCrateExplosion), 1);

    // The old object is off the board: hitting it again changes nothing.
    board->DestroySpecialBlocksInternal(crate);

    EXPECT_EQ(At(1, 1), replacement);
    EXPECT_EQ(TileAt(1, 1)->Layer(), 2);
    EXPECT_EQ(Played("WoodenCrate"), 1);
    EXPECT_EQ(board->gameState.score, BlockScore);
}

// ---- elements ----

TEST_F(ElementHitTest, ATwoLayerJellyShowsOneLayerAtTheFirstHitAndGoesAtTheSecond) {
    // The part after the colon is the element under the candy: j2 is a jelly of two layers. Index
    // 1 is the candy's own cell.
    LoadPicture({"G R:j2 B", "O P Y"});
    GameObject* twoLayers = board->GetElementAt(ElementType::Jelly, 1);
    ASSERT_NE(twoLayers, nullptr);

    // This call hits the element alone and leaves the candy in place, so the same cell can be used
    // for the second hit.
    board->CheckElementsToDestroy(At(1, 0));

    GameObject* oneLayer = board->GetElementAt(ElementType::Jelly, 1);
    ASSERT_NE(oneLayer, nullptr);
    EXPECT_NE(oneLayer, twoLayers);
    EXPECT_FALSE(twoLayers->activeSelf());
    EXPECT_EQ(oneLayer->GetComponent<Core::PooledLayeredObject>()->Layer, 1);
    EXPECT_EQ(LevelCell(1).Layer, 1);
    EXPECT_EQ(LevelCell(1).elementType, ElementType::Jelly);
    EXPECT_EQ(board->gameState.score, ElementScore);
    // Each layer scores 100, but the collected count and the sound wait for the last one.
    EXPECT_EQ(board->gameState.collectedElements[ElementType::Jelly], 0);
    EXPECT_TRUE(SoundsPlayed().empty());

    board->CheckElementsToDestroy(At(1, 0));

    EXPECT_EQ(board->GetElementAt(ElementType::Jelly, 1), nullptr);
    EXPECT_FALSE(oneLayer->activeSelf());
    // With the last layer the level's record is cleared as well; that is why a third hit finds
    // nothing.
    EXPECT_EQ(LevelCell(1).elementType, ElementType::None);
    EXPECT_EQ(LevelCell(1).Layer, 0);
    EXPECT_EQ(board->gameState.score, 2 * ElementScore);
    EXPECT_EQ(board->gameState.collectedElements[ElementType::Jelly], 1);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"Jelly"}));
    // One effect per hit, not per jelly.
    EXPECT_EQ(ActiveCopies(board->fxPool->jellyExplosion), 2);

    // Nothing is left to hit.
    board->CheckElementsToDestroy(At(1, 0));
    EXPECT_EQ(board->gameState.score, 2 * ElementScore);
}

struct ElementCase {
    const char* name;
    const char* token;
    ElementType type;
    const char* sound;
};

class ElementUnderAMatchedCandy : public ElementHitTest, public testing::WithParamInterface<ElementCase> {};

TEST_P(ElementUnderAMatchedCandy, GoesWithTheCandyAndPlaysItsSound) {
    const ElementCase& c = GetParam();
    LoadPicture({std::string("G ") + c.token + " B", "O P Y"});
    // Kept from before the explosion, as the board no longer returns it once the element is gone.
    GameObject* element = board->GetElementAt(c.type, 1);

    board->SolveTileExplosion(At(1, 0), false);

    EXPECT_EQ(At(1, 0), nullptr);
    EXPECT_EQ(board->GetElementAt(c.type, 1), nullptr);
    EXPECT_FALSE(element->activeSelf());
    EXPECT_EQ(LevelCell(1).elementType, ElementType::None);
    EXPECT_EQ(board->gameState.collectedElements[c.type], 1);
    EXPECT_EQ(board->gameState.score, CandyScore + ElementScore);
    // The order matters here: the element is dealt with before the candy plays its own sound.
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{c.sound, "CandyMatch"}));
}

INSTANTIATE_TEST_SUITE_P(Elements, ElementUnderAMatchedCandy,
                         testing::Values(ElementCase{"Honey", "R:h", ElementType::Honey, "Honey"},
                                         ElementCase{"Ice", "R:i", ElementType::Ice, "Ice"},
                                         ElementCase{"Jelly", "R:j", ElementType::Jelly, "Jelly"}),
                         [](const testing::TestParamInfo<ElementCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ElementHitTest, WaterUnderAMatchedCandyStays) {
    LoadPicture({"G R:w B", "O P Y"});
    GameObject* water = board->GetElementAt(ElementType::Water, 1);

    board->SolveTileExplosion(At(1, 0), false);

    // Water isn't affected by a hit: same object, same layer, and no element points beside the
    // candy's 20.
    EXPECT_EQ(board->GetElementAt(ElementType::Water, 1), water);
    EXPECT_TRUE(water->activeSelf());
    EXPECT_EQ(LevelCell(1).elementType, ElementType::Water);
    EXPECT_EQ(LevelCell(1).Layer, 1);
    EXPECT_EQ(board->gameState.score, CandyScore);
}

TEST_F(ElementHitTest, AnElementWithoutObjectsOfItsKindOnlyLosesItsLayers) {
    LoadPicture({"G R:h2 B", "O P Y"});
    // Drops the board's objects for honey while the level still records two layers of it at index
    // 1.
    board->_elementsTilesByIndex[static_cast<std::size_t>(ElementType::Honey)].reset();

    board->CheckElementsToDestroy(At(1, 0));
    board->CheckElementsToDestroy(At(1, 0));

    EXPECT_EQ(LevelCell(1).Layer, 0);
    // The layers run down to 0, but the type stays Honey, and there is neither score nor sound.
    // The steps seen for the jelly above depend on there being an object to remove.
    EXPECT_EQ(LevelCell(1).elementType, ElementType::Honey);
    EXPECT_EQ(board->gameState.score, 0);
    EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(ElementHitTest, ATileRecordingACellBeyondTheLevelLogsTheIndexAndChangesNothing) {
    LoadPicture({"G R:j B", "O P Y"});
    Common::Tile* stray = TileAt(1, 0);
    // Row 2 doesn't exist on this board of 3 by 2 cells: the index becomes 1 + 2 * 3 = 7, while
    // the level has 6 tiles.
    stray->y = 2;
    Engine::LogCapture log(Engine::LogLevel::Error, Engine::StderrEcho::Silence);

    board->CheckElementsToDestroy(At(1, 0));

    // Both lines are compared in full, including the trailing space of the first.
    EXPECT_EQ(log.Lines(), (std::vector<Engine::LogLine>{
                               {Engine::LogLevel::Error, "idx = 7, level.tiles.Count=6 "},
                               {Engine::LogLevel::Error, "Invalid tile index 7 at DestroyElements"},
                           }));
    EXPECT_EQ(LevelCell(1).elementType, ElementType::Jelly);
    EXPECT_EQ(board->gameState.score, 0);
    // The board still holds this tile, so it gets its real row back before the fixture is torn
    // down.
    stray->y = 0;
}

TEST_F(ElementHitTest, AnObjectWithoutATileHasNoCellToHit) {
    LoadPicture({"G R:j B", "O P Y"});
    GameObject& stray = scene->CreateObject("Stray");
    // Listens from Info rather than Error, so that even a harmless remark about these objects
    // would fail the test.
    Engine::LogCapture log(Engine::LogLevel::Info, Engine::StderrEcho::Silence);

    // An object without a tile and a null pointer are both ignored quietly, unlike the tile with a
    // wrong cell above, which is logged.
    board->CheckElementsToDestroy(&stray);
    board->CheckElementsToDestroy(nullptr);
    board->DestroySpecialBlocks(&stray, false);

    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(LevelCell(1).elementType, ElementType::Jelly);
    EXPECT_TRUE(SoundsPlayed().empty());
}

} // namespace
} // namespace Lumora::Testing
