/*
 * Pins the text of storage keys built from numbers: a fixed prefix followed by the enum value or
 * the level number in decimal, without padding.
 */
#include "game/common/configuration/stored_keys.h"

#include <gtest/gtest.h>

namespace Lumora::Game::Common {
namespace {

TEST(StoredKeys, KeysWithNumbersSpellTheNumber) {
    EXPECT_EQ(StoredKeys::PowerUpCountKey(PowerUpType::OneTile), "num_powerUps_0");
    EXPECT_EQ(StoredKeys::PowerUpCountKey(PowerUpType::ColorBomb), "num_powerUps_3");
    EXPECT_EQ(StoredKeys::LevelStarsKey(12), "level_stars_12");
    EXPECT_EQ(StoredKeys::LevelScoreKey(30), "level_score_30");
}

} // namespace
} // namespace Lumora::Game::Common
