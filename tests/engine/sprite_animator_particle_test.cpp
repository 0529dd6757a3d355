/*
 * Checks three components by the state they expose: sprites and their sorting layers, animator
 * triggers and parameters, and particle effects. Sorting layers are static state that a new
 * Runtime resets, while triggers and playback belong to one component. Effects advance with the
 * frames the runtime runs, so those tests count frames to reach a moment in time.
 */
#include "allocation_counter.h"
#include "engine/animator.h"
#include "engine/particle_effect.h"
#include "engine/sprite.h"
#include "engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace Lumora::Engine::Testing {
namespace {

using ::testing::ElementsAre;

class SortingLayersTest : public ::testing::Test {
protected:
    Runtime runtime;
};

TEST_F(SortingLayersTest, DeclaredOrderRanksLayersAndUnknownNamesDrawAsDefault) {
    Sprite::SetSortingLayers({"Background", "Default", "Highlighted"});
    EXPECT_EQ(Sprite::SortingLayerIndex("Background"), 0);
    EXPECT_EQ(Sprite::SortingLayerIndex("Default"), 1);
    EXPECT_EQ(Sprite::SortingLayerIndex("Highlighted"), 2);
    // An unknown name takes the rank of Default, here 1, and not the lowest rank.
    EXPECT_EQ(Sprite::SortingLayerIndex("Removed"), 1);
}

TEST_F(SortingLayersTest, BadLayerListsAreRefusedAndKeepThePreviousOrder) {
    Sprite::SetSortingLayers({"Default", "Top"});
    EXPECT_THROW(Sprite::SetSortingLayers({}), std::invalid_argument);
    EXPECT_THROW(Sprite::SetSortingLayers({"Default", ""}), std::invalid_argument);
    // The third kind of bad list is one with a repeated name, after the empty list and the empty
    // name. None of them may replace the order set above.
    EXPECT_THROW(Sprite::SetSortingLayers({"Default", "Top", "Default"}), std::invalid_argument);
    EXPECT_THAT(Sprite::SortingLayers(), ElementsAre("Default", "Top"));
}

using SpriteTest = EngineTest;

TEST_F(SpriteTest, DrawsAboveComparesLayerBeforeOrder) {
    Sprite::SetSortingLayers({"Default", "Highlighted"});
    Sprite& low = scene.CreateObject("low").AddComponent<Sprite>();
    Sprite& high = scene.CreateObject("high").AddComponent<Sprite>();
    // The higher order on the lower layer would win if order were compared first.
    low.sortingOrder = 10;
    high.sortingLayerName = "Highlighted";
    EXPECT_TRUE(high.DrawsAbove(low));
    EXPECT_FALSE(low.DrawsAbove(high));
    // With both sprites on the same layer, the order now decides.
    high.sortingLayerName = "Default";
    EXPECT_TRUE(low.DrawsAbove(high));
    high.sortingOrder = 10;
    // On a full tie neither draws above the other, as a strict ordering requires.
    EXPECT_FALSE(low.DrawsAbove(high));
    EXPECT_FALSE(high.DrawsAbove(low));
}

TEST(SortingLayersRunTest, EachRunStartsWithDefaultAlone) {
    {
        Runtime first;
        Sprite::SetSortingLayers({"Default", "Top"});
    }
    Runtime second;
    EXPECT_THAT(Sprite::SortingLayers(), ElementsAre("Default"));
}

using AnimatorTest = EngineTest;

TEST_F(AnimatorTest, TriggerStaysSetUntilConsumedOrReset) {
    Animator& animator = scene.CreateObject("a").AddComponent<Animator>();
    EXPECT_FALSE(animator.IsTriggerSet("Kill"));
    EXPECT_FALSE(animator.ConsumeTrigger("Kill"));
    animator.SetTrigger("Kill");
    // A frame passes without clearing the trigger; it takes a consume or a reset to do that.
    runtime.RunFrame();
    EXPECT_TRUE(animator.IsTriggerSet("Kill"));
    EXPECT_TRUE(animator.ConsumeTrigger("Kill"));
    EXPECT_FALSE(animator.IsTriggerSet("Kill"));
    EXPECT_FALSE(animator.ConsumeTrigger("Kill"));
    animator.SetTrigger("Pressed");
    animator.ResetTrigger("Pressed");
    EXPECT_FALSE(animator.IsTriggerSet("Pressed"));
    // The history records each SetTrigger call, so neither consuming nor resetting a trigger
    // removes its entry.
    EXPECT_THAT(animator.triggerHistory(), ElementsAre("Kill", "Pressed"));
}

TEST_F(AnimatorTest, HistoryKeepsTheMostRecentTriggers) {
    Animator& animator = scene.CreateObject("a").AddComponent<Animator>();
    // Five more than fit, so t0 to t4 are pushed out and t5 becomes the oldest entry.
    const int total = static_cast<int>(Animator::HistoryCapacity) + 5;
    for (int i = 0; i < total; ++i) {
        animator.SetTrigger("t" + std::to_string(i));
    }
    ASSERT_EQ(animator.triggerHistory().size(), Animator::HistoryCapacity);
    EXPECT_EQ(animator.triggerHistory().front(), "t5");
    EXPECT_EQ(animator.triggerHistory().back(), "t" + std::to_string(total - 1));
    animator.ClearTriggerHistory();
    EXPECT_TRUE(animator.triggerHistory().empty());
}

TEST_F(AnimatorTest, TriggersOfKnownNamesAllocateNothingEvenOnAFreshAnimator) {
    // Another animator uses the name first. The fresh one must then set it without allocating, so
    // known names have to be shared between animators.
    scene.CreateObject("warm").AddComponent<Animator>().SetTrigger("Kill");
    Animator& fresh = scene.CreateObject("fresh").AddComponent<Animator>();
    // Long enough to need heap storage in a std::string, so a copy made while counting would show
    // up.
    const std::string pressed = "Pressed after a long name that no short string holds";
    // Makes the long name known before counting starts; the history is then cleared so that the
    // loop fills it from empty.
    fresh.SetTrigger(pressed);
    fresh.ClearTriggerHistory();
    {
        AllocationCounter counter;
        for (int i = 0; i < 100; ++i) {
            // Both branches are string views, so choosing a name does not itself build a string
            // and spoil the count.
            fresh.SetTrigger(i % 2 == 0 ? std::string_view("Kill") : std::string_view(pressed));
        }
        EXPECT_TRUE(fresh.ConsumeTrigger("Kill"));
        // Asking about a name that was never set must not allocate either, so a lookup cannot
        // register it.
        EXPECT_FALSE(fresh.IsTriggerSet("never set"));
        EXPECT_EQ(counter.count(), 0u);
    }
    EXPECT_EQ(fresh.triggerHistory().size(), Animator::HistoryCapacity);
    // The last pass has i = 99, which is odd, so the long name is the newest entry.
    EXPECT_EQ(fresh.triggerHistory().back(), pressed);
    EXPECT_EQ(fresh.lastTrigger(), pressed);
}

TEST_F(AnimatorTest, ParametersReadBackAndDefaultToZero) {
    Animator& animator = scene.CreateObject("a").AddComponent<Animator>();
    // Reading a parameter that was never set gives zero or false instead of an error.
    EXPECT_EQ(animator.GetInteger("layer"), 0);
    EXPECT_FALSE(animator.GetBool("open"));
    EXPECT_EQ(animator.GetFloat("speed"), 0.0f);
    animator.SetInteger("layer", 3);
    animator.SetBool("open", true);
    animator.SetFloat("speed", 1.5f);
    // A second write replaces the first, and negative values are kept.
    animator.SetInteger("layer", -2);
    EXPECT_EQ(animator.GetInteger("layer"), -2);
    EXPECT_TRUE(animator.GetBool("open"));
    EXPECT_EQ(animator.GetFloat("speed"), 1.5f);
    // Kinds have separate names: a bool does not read as a trigger.
    EXPECT_FALSE(animator.IsTriggerSet("open"));
}

using ParticleEffectTest = EngineTest;

TEST_F(ParticleEffectTest, PlayLastsItsDurationInSimulatedTime) {
    ParticleEffect& effect = scene.CreateObject("fx").AddComponent<ParticleEffect>();
    effect.duration = 0.5f;
    effect.Play();
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_EQ(effect.playCount, 1);
    // The effect ends in frame 30, which makes 0.5 seconds equal to 30 steps of 1/60 second; after
    // 29 frames it has run for about 0.483 seconds.
    runtime.RunFrames(29);
    EXPECT_TRUE(effect.isPlaying());
    runtime.RunFrame();
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleEffectTest, ReplayRestartsLoopNeverEndsAndStopOrDeactivationEnds) {
    GameObject& object = scene.CreateObject("fx");
    ParticleEffect& effect = object.AddComponent<ParticleEffect>();
    effect.duration = 0.5f;
    effect.Play();
    runtime.RunFrames(20);
    effect.Play();
    // 40 frames have passed since the first Play, more than the 30 the effect lasts. It is still
    // playing because the second Play restarted the time, of which 20 frames are used.
    runtime.RunFrames(20);
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_EQ(effect.playCount, 2);

    // Takes effect on an effect that is already playing: 600 frames are 20 times its duration.
    effect.loop = true;
    runtime.RunFrames(600);
    EXPECT_TRUE(effect.isPlaying());
    effect.Stop();
    EXPECT_FALSE(effect.isPlaying());

    effect.Play();
    // Played again first, so that deactivating the object is what ends it and not the earlier
    // Stop.
    object.SetActive(false);
    EXPECT_FALSE(effect.isPlaying());
}

} // namespace
} // namespace Lumora::Engine::Testing
