/*
 * Checks how a tile's kind decides the score it is worth. Each test gives a GameConfiguration a
 * default score and some overrides, makes tiles through the TileFamilyTest fixture and compares
 * GetTileScore with the expected number. A tile whose score type has no override is expected to
 * fall back to defaultTileScore.
 */
#include "game/common/configuration/game_configuration.h"
#include "game/common/tile_family_fixture.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/color_bomb.h"
#include "game/common/tiles/pot_flower.h"
#include "game/common/tiles/pot_sprout.h"
#include "game/common/tiles/sand.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/wooden_crate.h"
#include "game/common/tiles/wrapped_candy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Lumora::Game::Common::Testing {
namespace {

// The overrides are owned through unique_ptr, so the entry is moved in. Call order matters,
// because entries are appended and an earlier entry of the same type wins over a later one.
void AddTileScore(GameConfiguration& config, TileScoreType type, int score) {
    auto entry = std::make_unique<TileScore>();
    entry->type = type;
    entry->score = score;
    config.scoreOverrides.push_back(std::move(entry));
}

TEST_F(TileFamilyTest, ATilesKindChoosesItsScoreOverride) {
    GameConfiguration config;
    config.defaultTileScore = 10;
    AddTileScore(config, TileScoreType::SpecialCandy, 60);
    AddTileScore(config, TileScoreType::SpecialBlock, 30);
    AddTileScore(config, TileScoreType::Collectable, 40);
    // Only the first entry of a type counts.
    AddTileScore(config, TileScoreType::SpecialCandy, 99);
    struct Case {
        const char* name;
        const Tile* tile;
        int score;
    };
    // No NormalCandy entry exists, so the plain candy gets the default 10. The pot sprout scores
    // as a block (30) but the pot flower as a collectable (40), and the later 99 must not replace
    // 60.
    const std::vector<Case> cases = {
        {"plain candy", &MakeTile<Candy>(), 10},          {"striped candy", &MakeTile<StripedCandy>(), 60},
        {"wrapped candy", &MakeTile<WrappedCandy>(), 60}, {"colour bomb", &MakeTile<ColorBomb>(), 60},
        {"wooden crate", &MakeTile<WoodenCrate>(), 30},   {"sand", &MakeTile<Sand>(), 30},
        {"pot sprout", &MakeTile<PotSprout>(), 30},       {"beach ball", &MakeTile<Collectable>(), 40},
        {"pot flower", &MakeTile<PotFlower>(), 40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config.GetTileScore(*c.tile), c.score) << c.name;
    }
}

TEST_F(TileFamilyTest, APlainCandyOverrideLeavesSpecialCandiesAtTheirOwn) {
    GameConfiguration config;
    config.defaultTileScore = 5;
    // Only plain candies may pick up the 20; the wrapped candy and the crate have no entry of
    // their own type and stay at 5.
    AddTileScore(config, TileScoreType::NormalCandy, 20);

    EXPECT_EQ(config.GetTileScore(MakeTile<Candy>()), 20);
    EXPECT_EQ(config.GetTileScore(MakeTile<WrappedCandy>()), 5);
    EXPECT_EQ(config.GetTileScore(MakeTile<WoodenCrate>()), 5);
}

} // namespace
} // namespace Lumora::Game::Common::Testing
