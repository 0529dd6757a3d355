/*
 * Checks what a Level and its cells work out from their own fields, mostly on objects built in
 * memory without a document: the id taken from a path, stars from a score, counts over the cells
 * and the small queries of the tile classes. The last two tests load by path through
 * Engine::Resources, one from a document registered on the spot and one from a path that has none.
 */
#include "engine/resources.h"
#include "game/common/documents/document_error.h"
#include "game/common/level/level.h"

#include <gtest/gtest.h>

namespace Lumora::Game::Common {
namespace {

TEST(LevelIdFromPath, TakesTheNumberAfterTheLastUnderscoreOrSlash) {
    struct Case {
        std::string_view path;
        int id;
    };
    // Text that is not wholly a number gives 0, as "12x" does, while spaces around it are accepted
    // and a minus sign counts. 2147483647 is the largest id an int holds; 99999999999 overflows
    // and gives 0. "a_b/3" gives 0 as well, so a slash after an underscore does not make 3 the id.
    const Case cases[] = {
        {"Levels/7", 7},
        {"Levels/level_15", 15},
        {"Levels/x", 0},
        {"12", 12},
        {"", 0},
        {"Levels/", 0},
        {"a_b/3", 0},
        {"Levels/-4", -4},
        {"Levels/99999999999", 0},
        {"Levels/12x", 0},
        {"Levels/ 8 ", 8},
        {"Levels/2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Level::GetLevelIdFromPath(c.path), c.id);
    }
}

TEST(LevelStars, ScoreThresholdsGiveStars) {
    Level level;
    level.score1 = 100;
    level.score2 = 200;
    level.score3 = 300;
    // Each threshold is tried one point below and exactly on it: 199 still earns one star, 200
    // earns two, so reaching the threshold is enough.
    const std::pair<int, int> cases[] = {{99, 0},  {100, 1}, {199, 1}, {200, 2},
                                         {299, 2}, {300, 3}, {5000, 3}};
    for (const auto& [score, stars] : cases) {
        SCOPED_TRACE(score);
        EXPECT_EQ(level.GetStarsFromScore(score), stars);
    }
}

TEST(LevelCounts, ElementsAndBlocksAreCountedOverAllCells) {
    Level level;
    auto crate = std::make_unique<SpecialBlockTile>();
    crate->type = SpecialBlockType::WoodenCrate;
    crate->elementType = ElementType::Jelly;
    level.tiles.push_back(std::move(crate));
    auto sand = std::make_unique<SpecialBlockTile>();
    sand->type = SpecialBlockType::Sand;
    level.tiles.push_back(std::move(sand));
    auto candy = std::make_unique<CandyTile>();
    candy->elementType = ElementType::Jelly;
    level.tiles.push_back(std::move(candy));
    level.tiles.push_back(std::make_unique<HoleTile>());

    EXPECT_EQ(level.GetElementsInLevel(ElementType::Jelly), 2);
    // The sand and the hole, whose elementType is never set, so this also relies on None being the
    // default.
    EXPECT_EQ(level.GetElementsInLevel(ElementType::None), 2);
    EXPECT_EQ(level.GetElementsInLevel(ElementType::Ice), 0);
    EXPECT_EQ(level.GetSpecialBlocksInLevel(SpecialBlockType::WoodenCrate), 1);
    EXPECT_EQ(level.GetSpecialBlocksInLevel(SpecialBlockType::Sand), 1);
    EXPECT_EQ(level.GetSpecialBlocksInLevel(SpecialBlockType::PotSprout), 0);
    EXPECT_TRUE(level.GetAvailableBoosters().empty());
}

TEST(LevelTiles, RandomCandyReportsItselfUntilAColourIsChosen) {
    CandyTile candy;
    candy.type = CandyType::RandomCandy;
    EXPECT_TRUE(candy.IsRandomCandy());
    candy.type = CandyType::RedCandy;
    EXPECT_FALSE(candy.IsRandomCandy());
    // The question can be put to a cell of another class, which answers false.
    EXPECT_FALSE(LevelTile{}.IsRandomCandy());
    EXPECT_FALSE(HoleTile{}.IsRandomCandy());
}

TEST(LevelTiles, OnlyWaterLiesBehindTheTile) {
    LevelTile tile;
    for (const auto type : {ElementType::None, ElementType::Honey, ElementType::Ice, ElementType::Jelly}) {
        tile.elementType = type;
        EXPECT_TRUE(tile.ElementInFront());
    }
    tile.elementType = ElementType::Water;
    EXPECT_FALSE(tile.ElementInFront());
}

TEST(LevelTiles, BlockWithLayerZeroShowsOneLayer) {
    SpecialBlockTile block;
    block.Layer = 0;
    // Layer 0 counts as a block with one layer left; from 1 up the number stands.
    EXPECT_EQ(block.BlockLayer(), 1);
    block.Layer = 3;
    EXPECT_EQ(block.BlockLayer(), 3);
}

TEST(LevelTiles, KindTellsTheClass) {
    EXPECT_TRUE(HoleTile{}.IsHole());
    EXPECT_FALSE(LevelTile{}.IsHole());
    EXPECT_EQ(CollectableTile{}.Kind(), LevelTileKind::Collectable);
    EXPECT_EQ(SpecialCandyTile{}.Kind(), LevelTileKind::SpecialCandy);
}

TEST(LevelFromPath, ReadsTheBuiltInResourceAndTakesTheIdFromThePath) {
    // Must be registered before the load below. The number 777 keeps clear of levels 1 to 30,
    // which the reload tests read from the same resources. Fields left out, such as the goals, are
    // no fault.
    Engine::Resources::RegisterBuiltIn("Levels/777", R"({
        "id": 3, "width": 1, "height": 1, "limit": 10,
        "tiles": [ { "$type": "Lumora.Game.Common.CandyTile", "type": "RandomCandy" } ],
        "availableColors": [ "Blue", "Green", "Red" ]
    })");
    const Level level = Level::LoadLevelFromPath("Levels/777");
    // The path wins over the document, whose own id is 3.
    EXPECT_EQ(level.id, 777);
    EXPECT_EQ(level.width, 1);
    ASSERT_EQ(level.tiles.size(), 1u);
    EXPECT_TRUE(level.tiles[0]->IsRandomCandy());
}

TEST(LevelFromPath, MissingResourceIsAnError) {
    try {
        Level::LoadLevelFromPath("Levels/987654");
        // Without this line a load that succeeds would reach the end of the test and pass.
        FAIL() << "a missing level loaded";
    } catch (const DocumentError& error) {
        ASSERT_EQ(error.messages().size(), 1u);
        EXPECT_EQ(error.messages()[0], "The built-in level \"Levels/987654\" does not exist");
    }
}

} // namespace
} // namespace Lumora::Game::Common
