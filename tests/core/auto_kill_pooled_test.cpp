/*
 * Runs pooled effects against a frame clock and checks when AutoKillPooled hands them back. Each
 * pooled test takes a copy, steps the runtime to the frame before the time is up, then steps one
 * more, so an early return fails as surely as a late one. The last test puts the component on an
 * object outside any pool.
 */
#include "core/auto_kill_pooled.h"
#include "core/object_pool.h"
#include "core/pool_fixture.h"
#include "core/pooled_object.h"
#include "engine/game_object.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Lumora::Core::Testing {
namespace {

using Engine::GameObject;

class AutoKillPooledTest : public PoolTest {
protected:
    // The time is captured by value twice, because the template keeps the inner function and runs
    // it when a copy is made, after this call has returned.
    ObjectPool& MakeEffectPool(float time) {
        return MakePool<ObjectPool>([time](ObjectPool& pool) {
            pool.objectTemplate = Engine::ObjectTemplate{
                "Effect", [time](GameObject& object) { object.AddComponent<AutoKillPooled>().time = time; }};
            pool.initialSize = 1;
        });
    }
};

TEST_F(AutoKillPooledTest, AnEffectGoesBackToItsPoolAfterItsTime) {
    ObjectPool& pool = MakeEffectPool(0.5f);
    pool.Initialize();
    GameObject* effect = pool.GetObject();

    runtime.RunFrames(29);
    EXPECT_TRUE(effect->activeSelf());
    runtime.RunFrame();

    // 30 frames of 1/60 s: exactly half a second.
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_TRUE(effect->GetComponent<PooledObject>()->IsStoredInPool());
}

TEST_F(AutoKillPooledTest, TakingTheEffectAgainStartsItsTimeAfresh) {
    ObjectPool& pool = MakeEffectPool(0.25f);
    pool.Initialize();
    GameObject* effect = pool.GetObject();
    runtime.RunFrames(15);
    ASSERT_FALSE(effect->activeSelf());

    ASSERT_EQ(pool.GetObject(), effect);
    // Left at the 0.25 s of the first loan, the count would send the copy back almost at once.
    EXPECT_FLOAT_EQ(effect->GetComponent<AutoKillPooled>()->AccumulatedTime(), 0.0f);
    runtime.RunFrames(14);
    EXPECT_TRUE(effect->activeSelf());
    runtime.RunFrame();
    EXPECT_FALSE(effect->activeSelf());
    // Still one copy, so both loans ran on the same component.
    EXPECT_EQ(pool.CreatedCopies(), 1);
}

// Fast-forward asks for the due frame again and again between two Updates; a new time must still show.
TEST_F(AutoKillPooledTest, TheDueFrameFollowsATimeChangedBetweenUpdates) {
    ObjectPool& pool = MakeEffectPool(0.5f);
    pool.Initialize();
    GameObject* effect = pool.GetObject();
    auto& killer = *effect->GetComponent<AutoKillPooled>();
    const std::uint64_t lent = runtime.clock().Frame();
    runtime.RunFrames(2);
    const std::uint64_t now = runtime.clock().Frame();
    EXPECT_EQ(killer.NextFrameDue(now), lent + 30);
    EXPECT_EQ(killer.NextFrameDue(now), lent + 30) << "asked again";
    killer.time = 0.25f;
    const std::uint64_t due = killer.NextFrameDue(now);
    EXPECT_EQ(due, lent + 15);
    // With now at lent + 2 and due at lent + 15 this runs 12 frames and stops at lent + 14, one
    // short.
    runtime.RunFrames(due - now - 1);
    EXPECT_TRUE(effect->activeSelf());
    runtime.RunFrame();
    EXPECT_FALSE(effect->activeSelf()) << "given back in the frame it was due";
}

TEST_F(AutoKillPooledTest, AnObjectNoPoolMadeStaysAndTheComponentStandsDown) {
    GameObject& loose = scene.CreateObject("Loose");
    auto& killer = loose.AddComponent<AutoKillPooled>();
    // 0.1 s is 6 frames, so the 30 below run far past it.
    killer.time = 0.1f;

    runtime.RunFrames(30);

    EXPECT_TRUE(loose.activeSelf());
    EXPECT_FALSE(killer.enabled());
}

} // namespace
} // namespace Lumora::Core::Testing
