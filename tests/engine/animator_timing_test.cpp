/*
 * Checks that animators and particle effects stamp their events with the runtime's simulated time,
 * which moves on by 1/60 s a frame.
 */
#include "engine/animator.h"
#include "engine/particle_effect.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace Lumora::Engine::Testing {
namespace {

class AnimatorTimingTest : public EngineTest {};

TEST_F(AnimatorTimingTest, TheLastTriggerAndTheEnablingCarryTheSimulatedTimeTheyHappenedAt) {
    GameObject& object = scene.CreateObject("tile");
    Animator& animator = object.AddComponent<Animator>();
    EXPECT_EQ(animator.enabledTime(), 0.0);
    EXPECT_TRUE(animator.lastTrigger().empty());

    runtime.RunFrames(30);
    animator.SetTrigger("Pressed");
    runtime.RunFrames(30);
    animator.SetTrigger("Kill");
    EXPECT_EQ(animator.lastTrigger(), "Kill");
    // 30 and 30 frames make 1.0 s; the time of "Pressed", 0.5 s, has been overwritten.
    EXPECT_DOUBLE_EQ(animator.lastTriggerTime(), 1.0);

    object.SetActive(false);
    // The clock runs on while the object is inactive, so it is enabled again at frame 120, or 2.0
    // s. The trigger of 1.0 s is older than that and so belongs to the earlier use.
    runtime.RunFrames(60);
    object.SetActive(true);
    EXPECT_DOUBLE_EQ(animator.enabledTime(), 2.0) << "a pooled object's reuse starts its looks afresh";
    EXPECT_LT(animator.lastTriggerTime(), animator.enabledTime());
}

TEST_F(AnimatorTimingTest, AParticleEffectTellsWhenItsPlayStarted) {
    ParticleEffect& effect = scene.CreateObject("burst").AddComponent<ParticleEffect>();
    // 90 frames give 1.5 s, which tells the start of the play apart from the creation at 0.
    runtime.RunFrames(90);
    effect.Play();
    EXPECT_DOUBLE_EQ(effect.startedAt(), 1.5);
}

} // namespace
} // namespace Lumora::Engine::Testing
