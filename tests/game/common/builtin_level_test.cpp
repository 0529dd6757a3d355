/*
 * Reads the shipped level JSON files through the bounded file reader and the level parser, without
 * starting a game. One test pins the basic shape of level 1, and the other walks levels 1 to 30
 * column by column, looking for cells that gravity could not refill. Both also require the warning
 * finder to return nothing. Each level is read afresh and no state is shared between tests.
 */
#include "engine/file_read.h"
#include "game/common/level/level_reader.h"
#include "game/common/level/level_tile.h"
#include "game/common/level/level_warnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace Lumora::Game::Common {
namespace {

TEST(ShippedLevels, FirstLevelIsASmallMovesLimitedLevelOfRandomCandies) {
    const Level level = ReadLevel(
        Engine::ReadFileBounded(std::string(LUMORA_RESOURCES_DIR) + "/Levels/1.json", MaxDocumentBytes));
    EXPECT_EQ(level.width, 7);
    EXPECT_EQ(level.height, 7);
    EXPECT_EQ(level.limitType, LimitType::Moves);
    EXPECT_GT(level.limit, 0);
    for (const auto& tile : level.tiles) {
        EXPECT_TRUE(tile->IsRandomCandy());
    }
    // An assertion, because the next lines index both goals; with fewer than two the test has to
    // stop here. The casts also fix their order: score first, candies second.
    ASSERT_EQ(level.goals.size(), 2u);
    EXPECT_NE(dynamic_cast<const ReachScoreGoal*>(level.goals[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CollectCandyGoal*>(level.goals[1].get()), nullptr);
    EXPECT_LT(level.score1, level.score2);
    EXPECT_LT(level.score2, level.score3);
    EXPECT_THAT(FindLevelWarnings(level), testing::IsEmpty());
}

// Gravity never passes a special block, and an unbreakable one never leaves: a playable cell below one
// would stay empty for good once its first tile went. Crates, sand and pot sprouts go (or bloom), so
// the cells below them are filled again then.
TEST(ShippedLevels, EveryPlayableCellCanReceiveATile) {
    for (int number = 1; number <= 30; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        const Level level = ReadLevel(Engine::ReadFileBounded(std::string(LUMORA_RESOURCES_DIR) + "/Levels/" +
                                                                  std::to_string(number) + ".json",
                                                              MaxDocumentBytes));
        EXPECT_THAT(FindLevelWarnings(level), testing::IsEmpty());
        for (int x = 0; x < level.width; ++x) {
            // Starts afresh for each column and then stays set down to the bottom row, since tiles
            // fall only within their column here.
            bool unbreakableAbove = false;
            for (int y = 0; y < level.height; ++y) {
                // Tiles are stored row by row: at width 7, cell (2, 3) is index 2 + 3 * 7 = 23.
                const LevelTile* cell = level.tiles[static_cast<std::size_t>(x + y * level.width)].get();
                ASSERT_NE(cell, nullptr);
                // A hole needs no tile, and it leaves the flag alone: with an unbreakable block, a
                // hole and a candy from top to bottom, the candy's cell is still reported.
                if (cell->IsHole()) {
                    continue;
                }
                const auto* block = dynamic_cast<const SpecialBlockTile*>(cell);
                if (block != nullptr && block->type == SpecialBlockType::Unbreakable) {
                    unbreakableAbove = true;
                    continue;
                }
                EXPECT_FALSE(unbreakableAbove)
                    << "cell " << x << "," << y << " lies under an unbreakable block";
            }
        }
    }
}

} // namespace
} // namespace Lumora::Game::Common
