// The board's grid, positions, camera and loading, and the initial fill, on the real board scene.

#include "core/object_pool.h"
#include "core/pooled_layered_object.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/rect_transform.h"
#include "engine/sprite.h"
#include "game/common/board_fixture.h"
#include "game/common/level/level_tile.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/pools/tile_pool.h"

#include <set>

namespace Lumora::Testing {
namespace {

using BoardModelTest = BoardFixture;

std::vector<std::string> RandomRows(int width, int height) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row += x == 0 ? "?" : " ?";
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(BoardModelTest, CellsOfANineByNineBoardAreCentredOnTheBoardArea) {
    LoadPicture(RandomRows(9, 9));
    const Engine::Vector3 centre = objects.boardLimits->WorldPosition();
    // Row 0 is at the top, so y falls as the row number grows. Neighbouring cells are 1.3 apart:
    // column 0 lies four steps left of the middle column, 4 * 1.3 = 5.2.
    const struct {
        int x;
        int y;
        float wx;
        float wy;
    } cases[] = {{0, 0, -5.2f, 5.2f}, {8, 8, 5.2f, -5.2f}, {4, 4, 0.0f, 0.0f}, {8, 0, 5.2f, 5.2f}};
    for (const auto& c : cases) {
        const Engine::Vector2 init = board->GetInitTilePosition(c.x, c.y);
        EXPECT_NEAR(init.x - centre.x, c.wx, 1e-4) << c.x << "," << c.y;
        EXPECT_NEAR(init.y - centre.y, c.wy, 1e-4) << c.x << "," << c.y;
        const Engine::Vector3 now = board->GetTilePosition(c.x, c.y);
        EXPECT_NEAR(now.x, init.x, 1e-4);
        EXPECT_NEAR(now.y, init.y, 1e-4);
        EXPECT_EQ(At(c.x, c.y)->transform().position().xy(), init);
    }
}

TEST_F(BoardModelTest, ANineByFiveBoardInASquareAreaIsZoomedByItsWidth) {
    // The area is square and as tall as the whole layout.
    objects.boardLimits->SetAnchorMin({0.0f, 0.0f});
    // Both x anchors at 0 leave the width to the size delta alone, while y anchors from 0 to 1
    // stretch the height with the parent. Setting the width to the root's height makes the area
    // square.
    objects.boardLimits->SetAnchorMax({0.0f, 1.0f});
    const float rootHeight = objects.boardLimits->LayoutRoot().rect().height;
    objects.boardLimits->SetSizeDelta({rootHeight, 0.0f});
    LoadPicture(RandomRows(9, 5));
    // Nine columns at 1.3 make 11.7, and half of that is 5.85. Five rows would give only 3.25, so
    // the width decides the zoom.
    EXPECT_NEAR(objects.camera->orthographicSize, 5.85f, 1e-4);
}

TEST_F(BoardModelTest, GridLookupsAnswerNullOffTheBoardAndFourNeighboursAtACorner) {
    LoadPicture(RandomRows(3, 3));
    EXPECT_EQ(board->GetTile(-1, 0), nullptr);
    EXPECT_EQ(board->GetTile(3, 0), nullptr);
    EXPECT_EQ(board->GetTile(0, 3), nullptr);
    EXPECT_EQ(board->GetIndexForTile(static_cast<const Engine::GameObject*>(nullptr)), -1);
    EXPECT_EQ(board->GetIndexForTile(At(2, 1)), 5);
    const auto neighbours = board->GetNeighbourTiles(At(0, 0));
    // The list keeps four slots: a neighbour off the board is a null entry, not a shorter list, so
    // each entry needs a null check. Slot 1 is the right and slot 2 the lower neighbour.
    ASSERT_EQ(neighbours.size(), 4u);
    EXPECT_EQ(neighbours[0], nullptr);
    EXPECT_EQ(neighbours[1], At(1, 0));
    EXPECT_EQ(neighbours[2], At(0, 1));
    EXPECT_EQ(neighbours[3], nullptr);
    EXPECT_TRUE(board->GetNeighbourTiles(nullptr).empty());
    board->SetTile(At(0, 0), 7, 7); // off the board: nothing happens
    EXPECT_EQ(board->tiles.size(), 9u);
}

TEST_F(BoardModelTest, CellPositionsAreCorrectedOnceOnTheSecondFrame) {
    LoadPicture(RandomRows(3, 3));
    const Engine::Vector3 before = board->tilePositions[0];
    // The board's area moves before the layout settles; only the correction frame picks it up.
    objects.boardLimits->SetAnchoredPosition({0.0f, 100.0f});
    RunFrames(1);
    EXPECT_EQ(board->tilePositions[0], before);
    RunFrames(1);
    // The first frame leaves the positions alone and the second reads the moved area. This value
    // is kept to show that a later move of the area has no effect.
    const Engine::Vector3 moved = board->tilePositions[0];
    EXPECT_GT(moved.y, before.y);
    objects.boardLimits->SetAnchoredPosition({0.0f, 300.0f});
    RunFrames(5);
    EXPECT_EQ(board->tilePositions[0], moved) << "corrected once, never again";
}

TEST_F(BoardModelTest, RandomCandiesAvoidTheColourOfAPairToTheirLeftOrAbove) {
    const Common::CandyColor red = Common::CandyColor::Red;
    // One lucky draw could avoid red, so the check is repeated over 40 seeds. Seeding again before
    // each load makes the board depend on the seed alone, not on draws spent by the board before
    // it.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Engine::Random::SeedGame(seed);
        LoadPicture({"R R ? ?"}, {{"availableColors", {"Red", "Blue", "Green"}}});
        EXPECT_NE(TileAt(2, 0)->AsCandy()->color, red) << "seed " << seed;
        Engine::Random::SeedGame(seed);
        LoadPicture({"R Rh ?", "B . .", "B . ."}, {{"availableColors", {"Red", "Blue", "Green"}}});
        EXPECT_NE(TileAt(2, 0)->AsCandy()->color, red) << "a striped candy counts for its colour";
        Engine::Random::SeedGame(seed);
        // Only the last cell is random. The pair to its left rules out red and the two blues above
        // it rule out blue, which leaves green whatever the seed.
        LoadPicture({"G Y B", "Y G B", "R R ?"}, {{"availableColors", {"Red", "Blue", "Green"}}});
        EXPECT_EQ(TileAt(2, 2)->AsCandy()->color, Common::CandyColor::Green)
            << "red pair to the left, blue pair above";
    }
    // The opposite check: the rule must not exclude too much. Over 60 seeds red has to turn up at
    // least once both next to a single red and after a red followed by a colour bomb.
    std::set<Common::CandyColor> afterOne;
    std::set<Common::CandyColor> besideBomb;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        Engine::Random::SeedGame(seed);
        LoadPicture({"R ? ?"}, {{"availableColors", {"Red", "Blue", "Green"}}});
        afterOne.insert(TileAt(1, 0)->AsCandy()->color);
        Engine::Random::SeedGame(seed);
        LoadPicture({"R * ?"}, {{"availableColors", {"Red", "Blue", "Green"}}});
        besideBomb.insert(TileAt(2, 0)->AsCandy()->color);
    }
    EXPECT_TRUE(afterOne.count(red)) << "one red to the left does not rule red out";
    EXPECT_TRUE(besideBomb.count(red)) << "a colour bomb in the pair removes nothing";
}

// Repeats weigh a colour, but every entry is a colour the fill may take, however long the list.
TEST_F(BoardModelTest, RandomCandiesDrawFromEveryEntryOfALongColourList) {
    Json colors = Json::array();
    for (int i = 0; i < 16; ++i) {
        colors.push_back("Red");
    }
    // Green and blue sit at entries 16 and 17, behind sixteen reds, so a draw that reached only
    // the first sixteen entries would never give them.
    colors.push_back("Green");
    colors.push_back("Blue");
    Engine::Random::SeedGame(3);
    LoadPicture(RandomRows(8, 8), {{"availableColors", colors}});
    std::set<Common::CandyColor> drawn;
    for (int i = 0; i < 64; ++i) {
        drawn.insert(board->TileComponentAtIndex(i)->AsCandy()->color);
    }
    EXPECT_EQ(drawn,
              (std::set{Common::CandyColor::Blue, Common::CandyColor::Green, Common::CandyColor::Red}));
}

TEST_F(BoardModelTest, TheFillWritesChosenColoursIntoTheLevelAndARestartDrawsThemAgain) {
    Engine::Random::SeedGame(9);
    LoadPicture(RandomRows(6, 6));
    // The cast holds because the cell was written as "?", which is a candy tile in the level.
    // After the fill it carries the drawn colour instead of the random mark.
    const auto* cell = static_cast<const Common::CandyTile*>(board->level->tiles[0].get());
    EXPECT_FALSE(cell->IsRandomCandy());
    EXPECT_EQ(static_cast<int>(cell->type), static_cast<int>(TileAt(0, 0)->AsCandy()->color));
    std::vector<int> first;
    for (int i = 0; i < 36; ++i) {
        first.push_back(static_cast<int>(board->TileComponentAtIndex(i)->AsCandy()->color));
    }
    bool changed = false;
    // The test does not seed again, so the restarts go on with fresh draws. One different cell
    // within five restarts is enough; had the first colours stayed in the level, no cell would
    // change.
    for (int restart = 0; restart < 5 && !changed; ++restart) {
        board->ResetLevelData();
        for (int i = 0; i < 36; ++i) {
            changed =
                changed || static_cast<int>(board->TileComponentAtIndex(i)->AsCandy()->color) != first[i];
        }
    }
    EXPECT_TRUE(changed) << "a restart reads the level again and draws new colours";
}

TEST_F(BoardModelTest, BackgroundsAreCheckeredAndHolesHaveNone) {
    LoadPicture({"R G B", "G # R", "B R G"});
    const auto darkPool = objects.tilePool->darkBgTilePool;
    const auto lightPool = objects.tilePool->lightBgTilePool;
    const auto poolOf = [](Engine::GameObject* object) {
        return object->GetComponent<Core::PooledObject>()->pool;
    };
    // Cells whose x + y is even are dark: index 0 is (0, 0) and index 8 is (2, 2). Indexes 1 and 3
    // have an odd sum and are light.
    EXPECT_EQ(poolOf(board->bgTiles[0]), darkPool);
    EXPECT_EQ(poolOf(board->bgTiles[1]), lightPool);
    EXPECT_EQ(poolOf(board->bgTiles[3]), lightPool);
    EXPECT_EQ(board->bgTiles[4], nullptr) << "a hole has no background";
    EXPECT_EQ(poolOf(board->bgTiles[8]), darkPool);
}

TEST_F(BoardModelTest, ElementsAreShownWithAtLeastOneLayerAndWaterBehindTheTile) {
    // The jelly is written with 0 layers and must still be shown with 1, whereas the ice keeps its
    // 3. The board is 2 wide, so the water that opens the second row is at index 2.
    LoadPicture({"R:j0 G:i3", "B:w R"});
    const auto layerOf = [](Engine::GameObject* element) {
        return element->GetComponent<Core::PooledLayeredObject>()->Layer;
    };
    ASSERT_NE(board->GetElementAt(Common::ElementType::Jelly, 0), nullptr);
    EXPECT_EQ(layerOf(board->GetElementAt(Common::ElementType::Jelly, 0)), 1);
    EXPECT_EQ(layerOf(board->GetElementAt(Common::ElementType::Ice, 1)), 3);
    const auto* water =
        board->GetElementAt(Common::ElementType::Water, 2)->GetComponentInChildren<Engine::Sprite>(true);
    const auto* ice =
        board->GetElementAt(Common::ElementType::Ice, 1)->GetComponentInChildren<Engine::Sprite>(true);
    EXPECT_EQ(water->sortingOrder, -1);
    EXPECT_EQ(ice->sortingOrder, 1);
    EXPECT_TRUE(board->IsElementInTileOfType(At(1, 0), Common::ElementType::Ice));
    EXPECT_FALSE(board->IsElementTile(At(1, 1)));
}

// The first element of a cell stays in the dictionary; a second one would stay on the board where
// nothing could ever reach it to hit it or give it back.
TEST_F(BoardModelTest, ASecondElementForACellIsRefusedAndGoesBackToItsPool) {
    LoadPicture({"R:w G:i2", "B R"});
    // Counts the active objects under the pool the element came from. Equal counts before and
    // after show that a refused element went back and was not left active.
    const auto activeInPoolOf = [](Engine::GameObject* element) {
        return element->GetComponent<Core::PooledObject>()
            ->pool->gameObject()
            .GetComponentsInChildren<Core::PooledObject>(false)
            .size();
    };
    Engine::GameObject* water = board->GetElementAt(Common::ElementType::Water, 0);
    Engine::GameObject* ice = board->GetElementAt(Common::ElementType::Ice, 1);
    ASSERT_NE(water, nullptr);
    ASSERT_NE(ice, nullptr);
    const auto watersOut = activeInPoolOf(water);
    const auto icesOut = activeInPoolOf(ice);

    // Must be alive before the refused calls, since the test reads their errors from it; silencing
    // the echo keeps these expected errors out of the test output.
    Engine::LogCapture log(Engine::LogLevel::Error, Engine::StderrEcho::Silence);
    EXPECT_EQ(board->CreateWater(0, board->tilePositions[0].xy()), nullptr);
    Engine::GameObject* secondIce = board->tileFactory->GetElement(Common::ElementType::Ice, 2, {0.0f, 0.0f});
    ASSERT_NE(secondIce, nullptr);
    board->AddElementToDictionary(Common::ElementType::Ice, 1, secondIce);

    EXPECT_EQ(board->GetElementAt(Common::ElementType::Water, 0), water);
    EXPECT_EQ(board->GetElementAt(Common::ElementType::Ice, 1), ice);
    EXPECT_FALSE(secondIce->activeSelf());
    EXPECT_EQ(activeInPoolOf(water), watersOut);
    EXPECT_EQ(activeInPoolOf(ice), icesOut);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Water element for cell index 0"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Ice element for cell index 1"));
}

TEST_F(BoardModelTest, ARestartReturnsEveryObjectAndCreatesNoNewOne) {
    // No cell is random, so each restart needs the same tiles as the load. With random colours a
    // pool might need more copies, and the totals could differ although everything was returned.
    LoadPicture({"R G B C2", "G B:j2 R C", "B R G S"});
    std::vector<Core::ObjectPool*> pools;
    // Here inactive objects are included, but the tile search below takes only active ones, as
    // tiles resting in their pools must not count towards the 4 * 3 = 12.
    objects.tilePool->gameObject().GetComponentsInChildren<Core::ObjectPool>(pools, true);
    int createdBefore = 0;
    for (const auto* pool : pools) {
        createdBefore += pool->CreatedCopies();
    }
    for (int restart = 0; restart < 3; ++restart) {
        board->ResetLevelData();
    }
    int createdAfter = 0;
    for (const auto* pool : pools) {
        createdAfter += pool->CreatedCopies();
    }
    EXPECT_EQ(createdAfter, createdBefore);
    std::vector<Common::Tile*> active;
    objects.tilePool->gameObject().GetComponentsInChildren<Common::Tile>(active, false);
    EXPECT_EQ(active.size(), 12u) << "only this board's tiles are out of their pools";
}

TEST_F(BoardModelTest, RuntimeTilesMayBeCollectablesButTheFillAndRegenerationNeverAre) {
    LoadPicture(RandomRows(3, 3),
                {{"collectableChance", 99},
                 {"goals", Json::array({{{"$type", "Lumora.Game.Common.CollectCollectableGoal"},
                                         {"collectableType", "BeachBall"},
                                         {"amount", 2}}})}});
    // Even with a chance of 99 and two beach balls still owed, a tile asked for with false must
    // not be a collectable.
    Engine::GameObject* notRuntime = board->CreateTile(0, 0, false);
    EXPECT_FALSE(notRuntime->GetComponent<Common::Tile>()->IsCollectable());
    int collectables = 0;
    // Six tries exceed the two beach balls the goal asks for, so a missing limit would show as a
    // higher count.
    for (int i = 0; i < 6; ++i) {
        if (board->CreateTile(1, 0, true)->GetComponent<Common::Tile>()->IsCollectable()) {
            ++collectables;
        }
    }
    EXPECT_EQ(collectables, 2) << "as many as the goals owe, and no more";
}

} // namespace
} // namespace Lumora::Testing
