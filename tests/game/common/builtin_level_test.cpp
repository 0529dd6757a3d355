#include "engine/file_read.h"
#include "game/common/level/level_reader.h"
#include "game/common/level/level_warnings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    ASSERT_EQ(level.goals.size(), 2u);
    EXPECT_NE(dynamic_cast<const ReachScoreGoal*>(level.goals[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CollectCandyGoal*>(level.goals[1].get()), nullptr);
    EXPECT_LT(level.score1, level.score2);
    EXPECT_LT(level.score2, level.score3);
    EXPECT_THAT(FindLevelWarnings(level), testing::IsEmpty());
}

} // namespace
} // namespace Lumora::Game::Common
