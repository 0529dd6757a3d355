/*
 * Checks the bookkeeping of copies that are out on loan, and the growth of a pool beyond what was
 * made in advance. LentCount follows a copy from GetObject until it is given back, reset or
 * destroyed, and Reset works only on copies still under the pool. Reserve and on-demand growth
 * both create copies, but only growth is counted in GrownCopies and logged.
 */
#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "core/pool_fixture.h"
#include "core/pooled_object.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumora::Core::Testing {
namespace {

using Engine::GameObject;

// A pool keeps a list of what it has lent, so that a restart costs what is out and not what the pool
// holds; the order of the give-back stays the copies' own order, since it decides what is lent next.
TEST_F(PoolTest, ResetGivesBackInTheCopiesOrderWhateverTheOrderOfTheLoans) {
    ObjectPool& pool = MakePlainPool(4);
    pool.Initialize();
    std::vector<GameObject*> copies;
    for (std::size_t i = 0; i < 4; ++i) {
        // Child order is the order of making, so copies[i] is the copy that the comments below
        // call i.
        copies.push_back(&pool.transform().GetChild(i).gameObject());
    }
    // The stack lends the last copy first: 3, 2, 1, 0. Giving back 2 and taking it again reorders the
    // loans without reordering the copies.
    for (int i = 0; i < 4; ++i) {
        pool.GetObject();
    }
    pool.ReturnObject(copies[2]);
    ASSERT_EQ(pool.GetObject(), copies[2]);
    // The copy taken again is counted once, not a second time.
    EXPECT_EQ(pool.LentCount(), 4u);

    pool.Reset();

    EXPECT_EQ(pool.LentCount(), 0u);
    // Given back as 0, 1, 2, 3, the stack has 3 on top and lends 3, 2, 1, 0. Given back in the
    // order of the loans, 3, 1, 0, 2, it would lend copy 2 first.
    for (int i = 3; i >= 0; --i) {
        EXPECT_EQ(pool.GetObject(), copies[static_cast<std::size_t>(i)]) << "copy " << i;
    }
}

TEST_F(PoolTest, ResetLeavesACopyMovedOutOfThePoolOnLoan) {
    ObjectPool& pool = MakePlainPool(0);
    GameObject& elsewhere = scene.CreateObject("Canvas");
    GameObject* moved = pool.GetObject();
    GameObject* kept = pool.GetObject();
    moved->transform().SetParent(&elsewhere.transform());

    pool.Reset();

    EXPECT_TRUE(moved->activeSelf());
    EXPECT_FALSE(kept->activeSelf());
    EXPECT_EQ(pool.LentCount(), 1u);
    // A copy that lives under another parent still belongs to its pool, so a direct return is
    // accepted and ends the loan.
    pool.ReturnObject(moved);
    EXPECT_EQ(pool.LentCount(), 0u);
    EXPECT_EQ(pool.StoredCount(), 2u);
}

TEST_F(PoolTest, ACopyDestroyedOnLoanLeavesTheLoansAndAPoolDestroyedFirstLeavesItsCopies) {
    ObjectPool& pool = MakePlainPool(0);
    GameObject* doomed = pool.GetObject();
    GameObject* kept = pool.GetObject();
    GameObject::Destroy(doomed);
    // The frame lets the destruction take effect before the loans are counted.
    runtime.RunFrame();
    EXPECT_EQ(pool.LentCount(), 1u);
    // Reset goes over the loans again, which must no longer hold the destroyed copy.
    pool.Reset();
    EXPECT_FALSE(kept->activeSelf());

    // A copy moved out of its pool outlives it.
    ObjectPool& gone = MakePlainPool(0, "Gone");
    GameObject& elsewhere = scene.CreateObject("Canvas");
    GameObject* survivor = gone.GetObject();
    survivor->transform().SetParent(&elsewhere.transform());
    GameObject::Destroy(&gone.gameObject());
    runtime.RunFrame();
    // The survivor goes after its pool, so its own clean-up must not reach back to the pool.
    GameObject::Destroy(survivor);
    runtime.RunFrame();
    EXPECT_TRUE(elsewhere.activeSelf());
}

TEST_F(PoolTest, ReserveMakesCopiesUpToTheCountAndNeverTakesAny) {
    ObjectPool& pool = MakePlainPool(2);
    pool.Initialize();
    // The count is a total and not an addition: two copies exist, so three are made.
    pool.Reserve(5);
    EXPECT_EQ(pool.CreatedCopies(), 5);
    EXPECT_EQ(pool.StoredCount(), 5u);
    // Five copies already cover a request for three; nothing is made or removed.
    pool.Reserve(3);
    EXPECT_EQ(pool.CreatedCopies(), 5);
    EXPECT_EQ(pool.GrownCopies(), 0);
}

TEST_F(PoolTest, APoolAskedForMoreThanItHoldsGrowsAndSaysSo) {
    ObjectPool& pool = MakePlainPool(1, "Candies");
    pool.Initialize();
    Engine::LogCapture log(Engine::LogLevel::Debug, Engine::StderrEcho::Silence);
    pool.GetObject();
    // The first loan uses the copy made in advance, which is no growth.
    EXPECT_EQ(pool.GrownCopies(), 0);
    EXPECT_FALSE(log.Contains("grew"));

    pool.GetObject();
    pool.GetObject();

    EXPECT_EQ(pool.GrownCopies(), 2);
    // The message gives the new total: one copy in advance plus the first extra makes 2, and the
    // next makes 3.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "Object pool 'Candies' grew to 2 copies"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "Object pool 'Candies' grew to 3 copies"));
}

TEST_F(PoolTest, ALayeredPoolReservesEachLayerTheTopOneIncludedAndNamesTheLayerItGrowsIn) {
    LayeredObjectPool& pool = MakeLayeredPool(0);
    pool.Initialize();
    pool.Reserve(2, 2);
    pool.Reserve(1, 1);
    EXPECT_EQ(pool.CreatedCopies(2), 2);
    EXPECT_EQ(pool.CreatedCopies(1), 1);
    EXPECT_EQ(pool.CreatedCopies(0), 0);
    EXPECT_EQ(pool.StoredCount(2), 2u);

    Engine::LogCapture log(Engine::LogLevel::Debug, Engine::StderrEcho::Silence);
    pool.GetObject(2);
    pool.GetObject(2);
    // Both loans were met from the reserve of layer 2.
    EXPECT_EQ(pool.GrownCopies(), 0);
    GameObject* extra = pool.GetObject(2);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->name, "Second");
    EXPECT_EQ(pool.GrownCopies(), 1);
    // Four in all: two reserved and one grown for layer 2, and one reserved for layer 1.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Debug, "grew to 4 copies (3 of layer 2)"));
}

} // namespace
} // namespace Lumora::Core::Testing
