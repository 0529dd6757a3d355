// Each loan of a pooled copy is told apart from the next: handles rely on it to notice a copy that has
// been given back and lent again at the same address.

#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "core/pool_fixture.h"
#include "core/pooled_object.h"
#include "engine/game_object.h"

#include <gtest/gtest.h>

namespace Lumora::Core::Testing {
namespace {

// Follows one copy through two loans. The generation moves when a loan starts and stands still
// when it ends, so a handle needs both values: IsLent shows that the copy is out, and the
// generation shows whether it is still the same loan.
TEST_F(PoolTest, EveryLoanOfACopyHasAGenerationOfItsOwnAndEndsWhenTheCopyIsGivenBack) {
    ObjectPool& pool = MakePlainPool(1);
    pool.Initialize();
    Engine::GameObject* first = pool.GetObject();
    // The component stays with the copy, so this one reference can be read across both loans.
    const PooledObject& pooled = *first->GetComponent<PooledObject>();
    const std::uint32_t firstLoan = pooled.LendGeneration();
    EXPECT_TRUE(pooled.IsLent());

    pool.ReturnObject(first);
    EXPECT_FALSE(pooled.IsLent());
    EXPECT_EQ(pooled.LendGeneration(), firstLoan) << "giving back starts no loan";
    // A second return, to show below that it does not move the generation either.
    pool.ReturnObject(first);

    ASSERT_EQ(pool.GetObject(), first) << "the one stored copy is lent again";
    EXPECT_TRUE(pooled.IsLent());
    // A handle that kept firstLoan no longer matches, although the address is the same.
    EXPECT_EQ(pooled.LendGeneration(), firstLoan + 1);

    pool.Reset();
    EXPECT_FALSE(pooled.IsLent()) << "a reset gives back every active copy";
}

TEST_F(PoolTest, ALayeredPoolCountsTheLoansOfEachCopyOnItsOwn) {
    LayeredObjectPool& pool = MakeLayeredPool(1);
    pool.Initialize();
    Engine::GameObject* top = pool.GetObject(2);
    Engine::GameObject* layerOne = pool.GetObject(1);
    const PooledObject& topCopy = *top->GetComponent<PooledObject>();
    const PooledObject& layerOneCopy = *layerOne->GetComponent<PooledObject>();
    const std::uint32_t topLoan = topCopy.LendGeneration();
    ASSERT_TRUE(topCopy.IsLent());

    pool.ReturnObject(top, 2);
    EXPECT_FALSE(topCopy.IsLent());
    pool.ReturnObject(layerOne, 1);
    ASSERT_EQ(pool.GetObject(1), layerOne);
    EXPECT_TRUE(layerOneCopy.IsLent());
    // The second loan of this copy reads 2, so its first read 1: the count belongs to the copy and
    // not to the pool, which has made three loans by now.
    EXPECT_EQ(layerOneCopy.LendGeneration(), 2u);
    EXPECT_EQ(topCopy.LendGeneration(), topLoan) << "another copy's loan leaves it as it was";
}

} // namespace
} // namespace Lumora::Core::Testing
