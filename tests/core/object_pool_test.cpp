/*
 * Checks the life of a copy in a pool with one template: made and put away by Initialize, lent by
 * GetObject, taken back by ReturnObject or Reset. The tests read three things together: whether
 * the object is active, whether its PooledObject says it is stored, and the pool's own counts.
 * They can differ, since a copy may be inactive and still be on loan. Bad input, such as a foreign
 * object, a null pointer or an absent template, must leave an error in the log and the pool
 * unchanged.
 */
#include "core/object_pool.h"
#include "core/pool_fixture.h"
#include "core/pooled_object.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Lumora::Core::Testing {
namespace {

using Engine::GameObject;

TEST_F(PoolTest, InitializeMakesInactiveCopiesUnderThePoolThatNameIt) {
    ObjectPool& pool = MakePlainPool(3);
    pool.Initialize();

    EXPECT_EQ(pool.CreatedCopies(), 3);
    EXPECT_EQ(pool.StoredCount(), 3u);
    ASSERT_EQ(pool.transform().childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject& copy = pool.transform().GetChild(i).gameObject();
        EXPECT_FALSE(copy.activeSelf());
        EXPECT_EQ(copy.name, "Copy");
        // Fatal, because the lines below read through this pointer.
        ASSERT_NE(copy.GetComponent<PooledObject>(), nullptr);
        EXPECT_EQ(copy.GetComponent<PooledObject>()->pool, &pool);
        EXPECT_TRUE(copy.GetComponent<PooledObject>()->IsStoredInPool());
        // Built active and put away, as a copy of a scene object would be.
        EXPECT_EQ(copy.GetComponent<HookCounter>()->enables, 1);
        EXPECT_EQ(copy.GetComponent<HookCounter>()->disables, 1);
    }
}

TEST_F(PoolTest, GetObjectLendsStoredCopiesBeforeMakingNewOnes) {
    ObjectPool& pool = MakePlainPool(2);
    pool.Initialize();

    std::set<GameObject*> lent;
    for (int i = 0; i < 2; ++i) {
        GameObject* object = pool.GetObject();
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->activeSelf());
        // The stored mark must be cleared on lending, or the copy would pass for one already given
        // back.
        EXPECT_FALSE(object->GetComponent<PooledObject>()->IsStoredInPool());
        lent.insert(object);
    }
    EXPECT_EQ(pool.CreatedCopies(), 2);
    // The stack is empty now, so the next request can be met only by a new copy.
    EXPECT_EQ(pool.StoredCount(), 0u);

    GameObject* extra = pool.GetObject();
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->activeSelf());
    // Neither of the two copies already out may be handed to a second holder.
    EXPECT_EQ(lent.count(extra), 0u);
    EXPECT_EQ(pool.CreatedCopies(), 3);
}

TEST_F(PoolTest, ACopyGivenBackTwiceIsStoredOnceAndLentOnce) {
    ObjectPool& pool = MakePlainPool(0);
    // With no copies in advance and no Initialize, this first request makes the copy.
    GameObject* object = pool.GetObject();

    pool.ReturnObject(object);
    pool.ReturnObject(object);

    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(pool.StoredCount(), 1u);
    GameObject* first = pool.GetObject();
    // A copy stored twice would come out here again, and two holders would share one object.
    GameObject* second = pool.GetObject();
    EXPECT_EQ(first, object);
    EXPECT_NE(second, object);
}

TEST_F(PoolTest, GivingBackDeactivatesTheCopyAndRunsItsDisableHook) {
    ObjectPool& pool = MakePlainPool(1);
    pool.Initialize();
    GameObject* object = pool.GetObject();
    auto* hooks = object->GetComponent<HookCounter>();
    // The copy was already disabled once when it was made and put away, so only the difference
    // counts.
    const int disablesBefore = hooks->disables;

    // A pool without layers takes the copy back whatever layer number is passed.
    pool.ReturnObject(object, 7);

    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(hooks->disables, disablesBefore + 1);
    EXPECT_EQ(pool.StoredCount(), 1u);
}

TEST_F(PoolTest, ResetTakesBackOnlyActiveCopies) {
    ObjectPool& pool = MakePlainPool(0);
    GameObject* returned = pool.GetObject();
    GameObject* active = pool.GetObject();
    GameObject* switchedOff = pool.GetObject();
    pool.ReturnObject(returned);
    // Inactive but never given back: Reset leaves it where it is.
    switchedOff->SetActive(false);

    pool.Reset();

    EXPECT_FALSE(active->activeSelf());
    EXPECT_TRUE(active->GetComponent<PooledObject>()->IsStoredInPool());
    EXPECT_TRUE(returned->GetComponent<PooledObject>()->IsStoredInPool());
    EXPECT_FALSE(switchedOff->GetComponent<PooledObject>()->IsStoredInPool());
    // Of three copies, one was given back by hand and one by Reset. The first is not stored a
    // second time, and the switched-off one stays out.
    EXPECT_EQ(pool.StoredCount(), 2u);
    EXPECT_EQ(pool.CreatedCopies(), 3);
}

TEST_F(PoolTest, ResetLeavesCopiesOfOtherPoolsAlone) {
    ObjectPool& mine = MakePlainPool(0, "Mine");
    ObjectPool& other = MakePlainPool(0, "Other");
    GameObject* stranger = other.GetObject();
    // Someone parked another pool's copy under this pool.
    stranger->transform().SetParent(&mine.transform());

    mine.Reset();

    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(mine.StoredCount(), 0u);
}

TEST_F(PoolTest, ObjectsThisPoolDidNotMakeAreRefusedWithAnError) {
    ObjectPool& pool = MakePlainPool(0, "Candies");
    ObjectPool& other = MakePlainPool(0, "Crates");
    // Three kinds of bad input follow: a copy that names another pool, an object that no pool
    // made, and null.
    GameObject* foreign = other.GetObject();
    GameObject& loose = scene.CreateObject("Loose");
    Engine::LogCapture log(Engine::LogLevel::Error, Engine::StderrEcho::Silence);

    pool.ReturnObject(foreign);
    pool.ReturnObject(&loose);
    pool.ReturnObject(nullptr);

    // A refusal must not touch the object: deactivating it first and checking afterwards would
    // fail here.
    EXPECT_TRUE(foreign->activeSelf());
    EXPECT_TRUE(loose.activeSelf());
    EXPECT_EQ(pool.StoredCount(), 0u);
    // The message names both the pool and the object, so the two refusals can be told apart in the
    // log.
    EXPECT_TRUE(
        log.Contains("Object pool 'Candies': ReturnObject was given 'Copy', which this pool did not make"));
    EXPECT_TRUE(
        log.Contains("Object pool 'Candies': ReturnObject was given 'Loose', which this pool did not make"));
    EXPECT_TRUE(log.Contains("Object pool 'Candies': ReturnObject was given no object"));
}

TEST_F(PoolTest, APoolWithoutTemplateLogsAndLendsNothing) {
    ObjectPool& pool = MakePool<ObjectPool>([](ObjectPool& p) { p.initialSize = 2; }, "Empty");
    Engine::LogCapture log(Engine::LogLevel::Error, Engine::StderrEcho::Silence);

    pool.Initialize();
    // Neither filling in advance nor a direct request may produce an object when there is nothing
    // to copy; the caller has to expect null.
    EXPECT_EQ(pool.GetObject(), nullptr);

    EXPECT_EQ(pool.CreatedCopies(), 0);
    EXPECT_TRUE(log.Contains("Object pool 'Empty' has no template to copy"));
}

// Sees each loan, and whether the copy was still inactive when it heard of it.
class LoanRecorder : public Engine::Component, public PoolLendListener {
public:
    int loans = 0;
    bool activeWhenLent = false;

    void OnLentFromPool() override {
        ++loans;
        // Once true it stays true, so one loan announced too late shows even if later ones are in
        // order.
        activeWhenLent = activeWhenLent || gameObject().activeSelf();
    }
};

TEST_F(PoolTest, EveryLoanIsAnnouncedToTheCopyBeforeItBecomesActive) {
    ObjectPool& pool = MakePool<ObjectPool>([](ObjectPool& p) {
        // Added by the template's builder, so the recorder is on the copy before its first loan.
        p.objectTemplate =
            Engine::ObjectTemplate{"Copy", [](GameObject& o) { o.AddComponent<LoanRecorder>(); }};
        p.initialSize = 1;
    });
    pool.Initialize();

    GameObject* copy = pool.GetObject();
    pool.ReturnObject(copy);
    // The same copy must come back, or the two loans would be split between two recorders.
    ASSERT_EQ(pool.GetObject(), copy);

    const auto* recorder = copy->GetComponent<LoanRecorder>();
    // Exactly two: neither making the copy in advance nor giving it back counts as a loan.
    EXPECT_EQ(recorder->loans, 2);
    EXPECT_FALSE(recorder->activeWhenLent);
}

TEST_F(PoolTest, ASynchronousTemplateIsNeverPreloaded) {
    ObjectPool& pool = MakePool<ObjectPool>([](ObjectPool& p) {
        p.objectTemplate = CountingTemplate("Copy");
        // Leaves room for three preloaded copies, so the refusal comes from the synchronous
        // template and not from a limit of zero.
        p.maxPreloadedCopies = 3;
    });

    pool.PreloadObject();

    EXPECT_FALSE(pool.CanPreload());
    EXPECT_EQ(pool.PreloadedCount(), 0u);
    EXPECT_EQ(pool.CreatedCopies(), 0);
}

} // namespace
} // namespace Lumora::Core::Testing
