/*
 * Checks that the lookups for tile and effect pools return the very pool held in the matching
 * field, comparing pointers. Each test gets its own full set of board pools from the fixture's
 * constructor, and a second tile pool with few links provokes the failures. The two lookup
 * families treat a kind without a pool differently: the tile side raises a PoolError and logs it,
 * while the effect side answers null for kinds that show no explosion.
 */
#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "game/common/pools/board_pools_builder.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/pool_error.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/tile_family_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Lumora::Game::Common::Testing {
namespace {

using Core::LayeredObjectPool;
using Core::ObjectPool;

class PoolLookupTest : public TileFamilyTest {
protected:
    // Runs anew for each test, as gtest builds a fresh fixture every time, so no test sees pools
    // changed by another.
    PoolLookupTest() {
        pools = BuildBoardPools(scene.CreateObject("Board"), BoardPoolsOptions::ForBoard(1, 1));
    }

    // A tile pool whose links are only what `link` sets.
    TilePool& SparseTilePool(const std::function<void(TilePool&)>& link) {
        // The object stays switched off while the component is added and linked, so anything that
        // runs on activation finds the links already set.
        Engine::GameObject& object = scene.CreateObject("Sparse");
        object.SetActive(false);
        TilePool& pool = object.AddComponent<TilePool>();
        link(pool);
        object.SetActive(true);
        return pool;
    }

    BoardPools pools;
};

TEST_F(PoolLookupTest, CandyPoolsAreFoundByColourAndDirection) {
    const TilePool& tiles = *pools.tilePool;
    EXPECT_EQ(tiles.GetCandyPool(CandyColor::Blue), tiles.blueCandyPool);
    EXPECT_EQ(tiles.GetCandyPool(CandyColor::Yellow), tiles.yellowCandyPool);
    // One colour is asked in both directions, so a lookup has to heed the direction as well as the
    // colour.
    EXPECT_EQ(tiles.GetStripedCandyPool(StripeDirection::Horizontal, CandyColor::Orange),
              tiles.orangeHorizontalStripedCandyPool);
    EXPECT_EQ(tiles.GetStripedCandyPool(StripeDirection::Vertical, CandyColor::Orange),
              tiles.orangeVerticalStripedCandyPool);
    EXPECT_EQ(tiles.GetWrappedCandyPool(CandyColor::Purple), tiles.purpleWrappedCandyPool);
    EXPECT_EQ(tiles.GetColorBombPool(), tiles.colorBombCandyPool);
    EXPECT_EQ(tiles.GetCollectablePool(CollectableType::FloatyUnicorn), tiles.floatyUnicornPool);
    EXPECT_EQ(tiles.GetCollectablePool(CollectableType::PotFlower), tiles.potFlowerPool);
}

TEST_F(PoolLookupTest, LayeredPoolsAreFoundByKind) {
    const TilePool& tiles = *pools.tilePool;
    const std::vector<std::pair<SpecialBlockType, LayeredObjectPool*>> blocks = {
        {SpecialBlockType::WoodenCrate, tiles.woodenCratePool},
        {SpecialBlockType::Sand, tiles.sandPool},
        {SpecialBlockType::Unbreakable, tiles.unbreakablePool},
        {SpecialBlockType::PotSprout, tiles.potSproutPool},
    };
    for (const auto& [type, pool] : blocks) {
        // A missing link stops the test here and is reported as such, before the lookup below can
        // raise its own error for it.
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(tiles.GetSpecialBlockPool(type), pool) << static_cast<int>(type);
    }
    const std::vector<std::pair<ElementType, LayeredObjectPool*>> elements = {
        {ElementType::Honey, tiles.honeyPool},
        {ElementType::Ice, tiles.icePool},
        {ElementType::Jelly, tiles.jellyPool},
        {ElementType::Water, tiles.waterPool},
    };
    for (const auto& [type, pool] : elements) {
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(tiles.GetElementPool(type), pool) << static_cast<int>(type);
    }
}

TEST_F(PoolLookupTest, AKindWithoutPoolRaisesAndLogsTheKindByName) {
    // Borrows just the crate and honey links from the full set, so a lookup of another kind on
    // this pool finds its link unset.
    TilePool& sparse = SparseTilePool([this](TilePool& pool) {
        pool.woodenCratePool = pools.tilePool->woodenCratePool;
        pool.honeyPool = pools.tilePool->honeyPool;
    });
    // None raises even on the full set, as no pool belongs to it. The other rows raise because the
    // sparse pool lacks the link.
    const std::vector<std::pair<std::string, std::function<void()>>> asks = {
        {"no object pool for special block type PotSprout",
         [&] { sparse.GetSpecialBlockPool(SpecialBlockType::PotSprout); }},
        {"no object pool for special block type Sand",
         [&] { sparse.GetSpecialBlockPool(SpecialBlockType::Sand); }},
        {"no object pool for element None", [&] { pools.tilePool->GetElementPool(ElementType::None); }},
        {"no object pool for element Water", [&] { sparse.GetElementPool(ElementType::Water); }},
        {"no object pool for candy Red", [&] { sparse.GetCandyPool(CandyColor::Red); }},
    };
    for (const auto& [message, ask] : asks) {
        // A new capture for each row keeps the message of an earlier row from satisfying the
        // check, and silencing the echo keeps these expected errors out of the test output.
        Engine::LogCapture log(Engine::LogLevel::Error, Engine::StderrEcho::Silence);
        try {
            ask();
            // Reached only when the lookup returned normally, so one that logs but does not raise
            // still fails.
            ADD_FAILURE() << "no error for: " << message;
        } catch (const PoolError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, message)) << message;
    }
    // A link that is set still works on the same pool after the failed lookups.
    EXPECT_EQ(sparse.GetSpecialBlockPool(SpecialBlockType::WoodenCrate), pools.tilePool->woodenCratePool);
}

TEST_F(PoolLookupTest, ElementExplosionsShowJellyForWaterAndNothingForNone) {
    const FxPool& fx = *pools.fxPool;
    // Here None is a valid question answered with null, unlike in the tile pool, and Water has no
    // effect of its own but shares the one of Jelly.
    const std::vector<std::pair<ElementType, ObjectPool*>> cases = {
        {ElementType::None, nullptr},
        {ElementType::Honey, fx.honeyExplosion},
        {ElementType::Ice, fx.iceExplosion},
        {ElementType::Jelly, fx.jellyExplosion},
        {ElementType::Water, fx.jellyExplosion},
    };
    for (const auto& [element, expected] : cases) {
        EXPECT_EQ(fx.GetElementExplosion(element), expected) << static_cast<int>(element);
    }
    // Were this link null, the Jelly and Water rows would compare null with null and prove
    // nothing.
    EXPECT_NE(fx.jellyExplosion, nullptr);
}

TEST_F(PoolLookupTest, OnlyCratesAndSandHaveBlockExplosions) {
    const FxPool& fx = *pools.fxPool;
    EXPECT_EQ(fx.GetSpecialBlockExplosion(SpecialBlockType::WoodenCrate), fx.woodenCrateExplosion);
    EXPECT_EQ(fx.GetSpecialBlockExplosion(SpecialBlockType::Sand), fx.sandExplosion);
    // Null means there is no effect to show, so a caller must check the result before using it.
    EXPECT_EQ(fx.GetSpecialBlockExplosion(SpecialBlockType::Unbreakable), nullptr);
    EXPECT_EQ(fx.GetSpecialBlockExplosion(SpecialBlockType::PotSprout), nullptr);
    EXPECT_NE(fx.woodenCrateExplosion, nullptr);
}

TEST_F(PoolLookupTest, CandyAndLineExplosionsAreFoundByColourAndDirection) {
    const FxPool& fx = *pools.fxPool;
    EXPECT_EQ(fx.GetCandyExplosionPool(CandyColor::Green), fx.greenCandyExplosion);
    EXPECT_EQ(fx.GetCandyExplosionPool(CandyColor::Red), fx.redCandyExplosion);
    EXPECT_EQ(fx.GetStripedCandyExplosionPool(StripeDirection::Horizontal),
              fx.horizontalStripedCandyExplosion);
    EXPECT_EQ(fx.GetStripedCandyExplosionPool(StripeDirection::Vertical), fx.verticalStripedCandyExplosion);
    // With one pool in both fields, a lookup that ignored the direction would pass the two checks
    // above.
    EXPECT_NE(fx.horizontalStripedCandyExplosion, fx.verticalStripedCandyExplosion);
}

} // namespace
} // namespace Lumora::Game::Common::Testing
