/*
 * Runs the tile factory on real board pools but without a board. ResetForCurrentLevel turns the
 * collect goals of a level into a list of collectables still owed, and CreatingCollectibleTile
 * takes one entry off that list for each spawn, so a reset has to come before the refills. Other
 * tests cover the checkerboard background, layered pieces and the choice of pool. Mostly an object
 * is judged by the pool recorded in its PooledObject component.
 */
#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "core/pooled_layered_object.h"
#include "core/pooled_object.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/random.h"
#include "game/common/level/level.h"
#include "game/common/level/level_tile.h"
#include "game/common/pools/board_pools_builder.h"
#include "game/common/pools/tile_factory.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/state/goals.h"
#include "game/common/tile_family_fixture.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/wooden_crate.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Lumora::Game::Common::Testing {
namespace {

using Engine::GameObject;

class TileFactoryTest : public TileFamilyTest {
protected:
    // A fixed seed makes the random draws repeat from run to run. It is set after the pools and
    // the factory have been built, because members are initialised before the constructor body
    // runs.
    TileFactoryTest() { Engine::Random::SeedGame(5); }

    static void AddCollectGoal(Level& level, CollectableType type, int amount) {
        auto goal = std::make_unique<CollectCollectableGoal>();
        goal->collectableType = type;
        goal->amount = amount;
        level.goals.push_back(std::move(goal));
    }

    // Neither a null object nor one without a PooledObject is handled, so pass only objects that a
    // pool has handed out.
    static Core::ObjectPool* PoolOf(const GameObject* object) {
        return object->GetComponent<Core::PooledObject>()->pool;
    }

    // Must stay declared before factory, which takes a reference to the tile pool in its own
    // initialiser.
    BoardPools pools = BuildBoardPools(scene.CreateObject("Board"), BoardPoolsOptions::ForBoard(2, 2));
    TileFactory factory{*pools.tilePool};
};

TEST_F(TileFactoryTest, GoalsOweOneEntryPerCollectableAndNothingForPotFlowers) {
    Level level;
    AddCollectGoal(level, CollectableType::BeachBall, 2);
    AddCollectGoal(level, CollectableType::PotFlower, 1);
    AddCollectGoal(level, CollectableType::FloatyUnicorn, 1);
    level.goals.push_back(std::make_unique<ReachScoreGoal>());
    // A leftover entry put in on purpose: it must be gone afterwards, which shows that a reset
    // replaces the list instead of adding to it. The goals then owe 2 + 1 = 3 entries, with the
    // pot flower and the score goal adding none.
    factory.eligibleCollectables = {CollectableType::PotFlower};

    factory.ResetForCurrentLevel(level);

    EXPECT_EQ(factory.eligibleCollectables,
              (std::vector<CollectableType>{CollectableType::BeachBall, CollectableType::BeachBall,
                                            CollectableType::FloatyUnicorn}));
}

TEST_F(TileFactoryTest, RefillsNeverSpawnMoreCollectablesThanTheGoalsAskFor) {
    Level level;
    level.collectableChance = 99;
    AddCollectGoal(level, CollectableType::BeachBall, 2);
    AddCollectGoal(level, CollectableType::PotFlower, 1);
    factory.ResetForCurrentLevel(level);

    int beachBalls = 0;
    for (int refill = 0; refill < 50; ++refill) {
        // Null means that this refill spawned no collectable, which is the normal answer once the
        // debt of two is paid.
        if (GameObject* spawned = factory.CreatingCollectibleTile(true, level)) {
            ASSERT_EQ(PoolOf(spawned), pools.tilePool->beachBallPool);
            EXPECT_TRUE(spawned->activeSelf());
            ++beachBalls;
        }
    }

    // A chance of 99 always wins the draw from 1 to 99, so both come at once.
    EXPECT_EQ(beachBalls, 2);
    EXPECT_TRUE(factory.eligibleCollectables.empty());
}

TEST_F(TileFactoryTest, NoCollectableOutsidePlayOrWithAChanceOfZero) {
    Level level;
    AddCollectGoal(level, CollectableType::FloatyUnicorn, 3);
    factory.ResetForCurrentLevel(level);

    // A chance of 99 would win the draw, so the null below can only come from the first argument
    // being false.
    level.collectableChance = 99;
    EXPECT_EQ(factory.CreatingCollectibleTile(false, level), nullptr);
    // The lowest draw is 1, so a chance of 0 can never win, however often it is tried.
    level.collectableChance = 0;
    for (int refill = 0; refill < 200; ++refill) {
        ASSERT_EQ(factory.CreatingCollectibleTile(true, level), nullptr);
    }

    // Refills that spawn nothing must leave the debt of three untouched.
    EXPECT_EQ(factory.eligibleCollectables.size(), 3u);
}

TEST_F(TileFactoryTest, AChanceBetweenSpawnsSometimesAndEveryDrawCountsTowardsTheDebt) {
    Level level;
    level.collectableChance = 50;
    // More than the 400 refills could ever use up, so the debt cannot run out and distort the
    // count.
    AddCollectGoal(level, CollectableType::BeachBall, 1000);
    factory.ResetForCurrentLevel(level);

    int spawned = 0;
    for (int refill = 0; refill < 400; ++refill) {
        spawned += factory.CreatingCollectibleTile(true, level) != nullptr ? 1 : 0;
    }

    // Half of 400 draws, well inside what a fair coin allows.
    EXPECT_GT(spawned, 140);
    EXPECT_LT(spawned, 260);
    // Each spawn takes off exactly one entry, and a lost draw takes none.
    EXPECT_EQ(factory.eligibleCollectables.size(), 1000u - static_cast<std::size_t>(spawned));
}

TEST_F(TileFactoryTest, AnAbsurdGoalAmountIsCappedWithAWarning) {
    Level level;
    // The amount fits an int, but one list entry per collectable would need two thousand million
    // of them, so the list stops at MaxEligibleCollectables.
    AddCollectGoal(level, CollectableType::BeachBall, 2000000000);
    // A negative amount next to the huge one must neither add entries nor lower the capped total.
    AddCollectGoal(level, CollectableType::FloatyUnicorn, -4);
    Engine::LogCapture log(Engine::LogLevel::Warn, Engine::StderrEcho::Silence);

    factory.ResetForCurrentLevel(level);

    EXPECT_EQ(factory.eligibleCollectables.size(), TileFactory::MaxEligibleCollectables);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warn, "ask for more than 100000 collectables"));
}

TEST_F(TileFactoryTest, TheCheckerboardIsDarkWhereParitiesAgreeAndHolesGetNone) {
    const CandyTile cell;
    const HoleTile hole;
    struct Case {
        int i;
        int j;
        bool dark;
    };
    // Two even or two odd coordinates give dark, such as (4, 2), while (3, 8) mixes them and gives
    // light. The coordinates may lie outside the 2 by 2 board the pools were built for.
    for (const Case c : {Case{0, 0, true}, Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false},
                         Case{4, 2, true}, Case{3, 8, false}}) {
        GameObject* background =
            factory.InitializeCheckboardBackgroundForTile(c.i, c.j, &cell, {2.0f, -1.5f});
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(PoolOf(background),
                  c.dark ? pools.tilePool->darkBgTilePool : pools.tilePool->lightBgTilePool)
            << c.i << ", " << c.j;
        EXPECT_EQ(background->transform().position(), (Engine::Vector3{2.0f, -1.5f, 0.0f}));
    }
    EXPECT_EQ(factory.InitializeCheckboardBackgroundForTile(0, 0, &hole, {}), nullptr);
    // A missing tile is treated like a hole and gets no background.
    EXPECT_EQ(factory.InitializeCheckboardBackgroundForTile(0, 0, nullptr, {}), nullptr);
}

TEST_F(TileFactoryTest, ElementsComeForTheirLayerAtTheirPosition) {
    GameObject* ice = factory.GetElement(ElementType::Ice, 3, {1.0f, 2.0f});

    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(PoolOf(ice), pools.tilePool->icePool);
    EXPECT_EQ(ice->GetComponent<Core::PooledLayeredObject>()->Layer, 3);
    EXPECT_EQ(ice->transform().position(), (Engine::Vector3{1.0f, 2.0f, 0.0f}));
}

TEST_F(TileFactoryTest, ALayerTileShowsTheBlocksRemainingLayersAndTakesOverItsPlace) {
    GameObject* hit = factory.GetSpecialBlockTile(SpecialBlockType::WoodenCrate, 3);
    auto* crate = hit->GetComponent<WoodenCrate>();
    crate->x = 4;
    crate->y = 2;
    crate->IsLayered = true;
    crate->SetLayer(3);
    // Plays the part of a hit: the crate goes from 3 layers to 2, and GetLayerTile then has to
    // pick the object for layer 2.
    crate->UpdateLayer();

    GameObject* replacement = factory.GetLayerTile(crate, {0.5f, -0.5f}, nullptr);

    ASSERT_NE(replacement, nullptr);
    // The old object was taken for layer 3, so a different one has to come back, with the cell,
    // the remaining layers and IsLayered carried over to its crate.
    ASSERT_NE(replacement, hit);
    EXPECT_EQ(replacement->GetComponent<Core::PooledLayeredObject>()->Layer, 2);
    auto* shown = replacement->GetComponent<WoodenCrate>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->x, 4);
    EXPECT_EQ(shown->y, 2);
    EXPECT_EQ(shown->Layer(), 2);
    EXPECT_TRUE(shown->IsLayered);
    EXPECT_EQ(replacement->transform().position(), (Engine::Vector3{0.5f, -0.5f, 0.0f}));
}

TEST_F(TileFactoryTest, ATileWithoutLayerObjectGetsNoReplacement) {
    // A beach ball comes from a plain pool, so there is no next layer to show and the answer is
    // null, just as for a null tile.
    GameObject* ball = factory.GetCollectableTile(CollectableType::BeachBall, 0);

    EXPECT_EQ(factory.GetLayerTile(ball->GetComponent<Collectable>(), {}, nullptr), nullptr);
    EXPECT_EQ(factory.GetLayerTile(nullptr, {}, nullptr), nullptr);
}

// Comparing pool pointers catches a mix-up of colour, stripe direction or kind that would be hard
// to see on the object itself.
TEST_F(TileFactoryTest, TilesComeFromThePoolOfTheirKindAndColour) {
    const TilePool& tiles = *pools.tilePool;
    EXPECT_EQ(PoolOf(factory.GetCandyTile(CandyColor::Green)), tiles.greenCandyPool);
    EXPECT_EQ(PoolOf(factory.GetStripedCandyTile(StripeDirection::Vertical, CandyColor::Red)),
              tiles.redVerticalStripedCandyPool);
    EXPECT_EQ(PoolOf(factory.GetWrappedCandyTile(CandyColor::Blue)), tiles.blueWrappedCandyPool);
    EXPECT_EQ(PoolOf(factory.GetColorBombTile()), tiles.colorBombCandyPool);
    GameObject* sand = factory.GetSpecialBlockTile(SpecialBlockType::Sand, 1);
    EXPECT_EQ(PoolOf(sand), tiles.sandPool);
    EXPECT_EQ(sand->GetComponent<Core::PooledLayeredObject>()->Layer, 1);
}

} // namespace
} // namespace Lumora::Game::Common::Testing
