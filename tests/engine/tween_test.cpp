/*
 * Checks tweens frame by frame: a test makes a tween through TweenManager, runs a number of
 * frames, and reads positions, callback counts and activeCount. The expected numbers rest on a
 * step of 1/60 second, so 0.1 seconds are 6 frames and 0.2 seconds are 12. A new tween first acts
 * in the next frame, and its completion callback runs in the frame that reaches the duration,
 * after the last value is in place. Callbacks write to captured locals, which have to outlive the
 * frames being run.
 */
#include "allocation_counter.h"
#include "engine/tween_manager.h"
#include "engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

using ::testing::ElementsAre;

class TweenTest : public EngineTest {
protected:
    TweenManager& tweens = runtime.tweens();
    GameObject& mover = scene.CreateObject("mover");
};

// Over 12 frames x gains 1 and y loses 0.5 per frame. The way there is compared with a tolerance,
// but the landing with ==, so the last frame has to store the target itself and not a sum close to
// it.
TEST_F(TweenTest, MoveToAdvancesLinearlyAndLandsExactlyInTheFrameItsDurationIsReached) {
    int completions = 0;
    std::uint64_t completedAt = 0;
    tweens.MoveTo(mover.transform(), {12.0f, -6.0f, 0.0f}, 0.2f).OnComplete([&] {
        ++completions;
        completedAt = frame();
    });
    for (int k = 1; k <= 11; ++k) {
        runtime.RunFrame();
        EXPECT_NEAR(mover.transform().position().x, static_cast<float>(k), 1e-4f) << "frame " << k;
        EXPECT_NEAR(mover.transform().position().y, -0.5f * static_cast<float>(k), 1e-4f) << "frame " << k;
    }
    EXPECT_EQ(completions, 0);
    runtime.RunFrame();
    EXPECT_EQ(mover.transform().position(), Vector3(12.0f, -6.0f, 0.0f));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedAt, 12u);
    runtime.RunFrames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// The target is a world position. With the parent at x = 100 and scaled by 2, world (110, 4) is
// local ((110 - 100) / 2, 4 / 2) = (5, 2); the same numbers written as a local position would put
// the child at world (320, 8).
TEST_F(TweenTest, MoveToMovesTheWorldPositionOfAChild) {
    mover.transform().SetLocalPosition({100.0f, 0.0f});
    mover.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    GameObject& child = mover.CreateChild("child");
    tweens.MoveTo(child.transform(), {110.0f, 4.0f}, 0.1f);
    runtime.RunFrames(6);
    EXPECT_EQ(child.transform().position(), Vector3(110.0f, 4.0f));
    EXPECT_EQ(child.transform().localPosition(), Vector3(5.0f, 2.0f));
}

struct EaseCase {
    Ease ease;
    int frame; // of a one-second tween from 0 to 1
    float value;
};

class ValueTweenEasing : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(ValueTweenEasing, ReportsTheEasedValueAtTheChosenFrame) {
    float seen = -1.0f;
    tweens.Value(0.0f, 1.0f, 1.0f, GetParam().ease, [&](float value) { seen = value; });
    runtime.RunFrames(static_cast<std::uint64_t>(GetParam().frame));
    EXPECT_NEAR(seen, GetParam().value, 1e-5f)
        << EaseName(GetParam().ease) << " at frame " << GetParam().frame;
}

// With t = frame / 60, EaseInQuad is t * t, so frame 45 gives 0.75 * 0.75 = 0.5625, and
// EaseOutQuad is 1 - (1 - t)^2, so frame 15 gives 0.4375. The two-part curves squeeze one shape
// into each half: at frame 15 EaseInOutQuad is half of 0.5 * 0.5 = 0.125 and EaseOutInQuad is half
// of 0.75 = 0.375.
INSTANTIATE_TEST_SUITE_P(
    Curves, ValueTweenEasing,
    ::testing::Values(EaseCase{Ease::Linear, 15, 0.25f}, EaseCase{Ease::Linear, 60, 1.0f},
                      EaseCase{Ease::EaseInQuad, 30, 0.25f}, EaseCase{Ease::EaseInQuad, 45, 0.5625f},
                      EaseCase{Ease::EaseOutQuad, 30, 0.75f}, EaseCase{Ease::EaseOutQuad, 15, 0.4375f},
                      EaseCase{Ease::EaseInOutQuad, 15, 0.125f}, EaseCase{Ease::EaseInOutQuad, 45, 0.875f},
                      EaseCase{Ease::EaseOutInQuad, 15, 0.375f}, EaseCase{Ease::EaseOutInQuad, 30, 0.5f},
                      EaseCase{Ease::EaseOutInQuad, 45, 0.625f}, EaseCase{Ease::EaseOutInQuad, 60, 1.0f}));

// 0.05 seconds are 3 frames, so five frames must give three values and no call after the end. The
// == demands the target as passed in, since 3 + (-3.7) in float need not round to -0.7.
TEST_F(TweenTest, ValueTweenEndsOnItsTargetValueExactly) {
    std::vector<float> values;
    tweens.Value(3.0f, -0.7f, 0.05f, Ease::EaseOutQuad, [&](float value) { values.push_back(value); });
    runtime.RunFrames(5);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values.back(), -0.7f);
}

TEST_F(TweenTest, BezierStartsAtP0PassesItsMidpointAndEndsExactlyAtP3) {
    const Vector3 p0{0.0f, 0.0f}, p1{0.0f, 8.0f}, p2{8.0f, 8.0f}, p3{8.0f, 0.0f};
    EXPECT_EQ(CubicBezier(p0, p1, p2, p3, 0.0f), p0);
    EXPECT_EQ(CubicBezier(p0, p1, p2, p3, 1.0f), p3);
    EXPECT_EQ(CubicBezier(p0, p1, p2, p3, 0.5f), Vector3(4.0f, 6.0f));

    // Placed far from p0 so that the frames show the path starting at p0 and not at the object's
    // own position, as it does for MoveTo.
    mover.transform().SetLocalPosition({50.0f, 50.0f});
    bool completed = false;
    tweens.MoveAlongBezier(mover.transform(), p0, p1, p2, p3, 1.0f).OnComplete([&] { completed = true; });
    runtime.RunFrames(30);
    EXPECT_NEAR(mover.transform().position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(mover.transform().position().y, 6.0f, 1e-4f);
    runtime.RunFrames(30);
    EXPECT_TRUE(completed);
    EXPECT_EQ(mover.transform().position(), p3);
}

TEST_F(TweenTest, CancelStopsWhereItIsWithoutCompletion) {
    bool completed = false;
    const std::int32_t id =
        tweens.MoveTo(mover.transform(), {60.0f, 0.0f}, 1.0f).OnComplete([&] { completed = true; }).id();
    runtime.RunFrames(10);
    EXPECT_TRUE(tweens.IsTweening(id));
    tweens.Cancel(id);
    EXPECT_FALSE(tweens.IsTweening(id));
    runtime.RunFrames(60);
    EXPECT_FALSE(completed);
    EXPECT_NEAR(mover.transform().position().x, 10.0f, 1e-4f);
}

// An id set with SetId may be shared, and Cancel(7) drops both holders: five tweens become three.
// Cancel by object takes the tweens bound to it by SetTarget as well as those moving its
// transform, and leaves mover's alone.
TEST_F(TweenTest, CancelByChosenIdByObjectAndAll) {
    GameObject& other = scene.CreateObject("other");
    int updates = 0;
    tweens.Value(0, 1, 1, Ease::Linear, [&](float) { ++updates; }).SetId(7);
    tweens.Value(0, 1, 1, Ease::Linear, [&](float) { ++updates; }).SetId(7);
    tweens.Value(0, 1, 1, Ease::Linear, [&](float) { ++updates; }).SetTarget(other);
    tweens.MoveTo(other.transform(), {1, 1}, 1.0f);
    tweens.MoveTo(mover.transform(), {1, 1}, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(7));
    EXPECT_TRUE(tweens.IsTweening(other));

    tweens.Cancel(7);
    EXPECT_FALSE(tweens.IsTweening(7));
    EXPECT_EQ(tweens.activeCount(), 3u);
    tweens.Cancel(other);
    EXPECT_FALSE(tweens.IsTweening(other));
    EXPECT_TRUE(tweens.IsTweening(mover));
    runtime.RunFrame();
    EXPECT_EQ(updates, 0);
    tweens.CancelAll();
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// The low 16 bits hold the slot and the bits above count how often it was handed out, from 1. The
// first id is 0x10000; after its cancel the same slot comes back as 0x20000. Cancelling the first
// id once more must not stop the slot's new tween.
TEST_F(TweenTest, IdsPackSlotAndReuseCounterSoAStaleIdNamesNothing) {
    const std::int32_t first = tweens.Value(0, 1, 1, Ease::Linear, [](float) {}).id();
    EXPECT_EQ(first & 0xFFFF, 0);
    EXPECT_EQ(first >> 16, 1);
    tweens.Cancel(first);
    const std::int32_t second = tweens.Value(0, 1, 1, Ease::Linear, [](float) {}).id();
    EXPECT_EQ(second & 0xFFFF, 0) << "same slot";
    EXPECT_EQ(second >> 16, 2) << "next reuse";
    tweens.Cancel(first);
    EXPECT_TRUE(tweens.IsTweening(second));
}

// Room made before play: as many tweens at once take nothing from the heap, and the ids handed out are
// those a manager growing one slot at a time gives for the same creations, cancels and completions.
TEST_F(TweenTest, ReservedRoomTakesNothingFromTheHeapAndHandsOutTheSameIds) {
    // Runs one fixed script of creations, cancels and steps, so that two managers can be compared
    // id by id. Rounds add 3 to 5 tweens lasting 3 to 12 frames but run four frames, so tweens of
    // several rounds overlap.
    const auto play = [this](TweenManager& manager, std::vector<std::int32_t>& ids) {
        std::vector<std::int32_t>& live = ids; // every id made so far; cancelling a done one does nothing
        for (int round = 0; round < 6; ++round) {
            for (int i = 0; i < 3 + round % 3; ++i) {
                const auto seconds = 0.05f * static_cast<float>(1 + (round + i) % 4);
                live.push_back(manager.MoveTo(mover.transform(), {1, 2, 0}, seconds).id());
            }
            manager.Cancel(live[static_cast<std::size_t>(round) % live.size()]);
            for (int frames = 0; frames < 4; ++frames) {
                // These managers are not the runtime's own, so they are stepped by hand; RunFrame
                // then advances the clock they share.
                manager.Step();
                runtime.RunFrame();
            }
        }
    };
    std::vector<std::int32_t> grown;
    std::vector<std::int32_t> reserved;
    grown.reserve(64);
    // The script makes 24 ids. Room for them is taken before counting starts, or push_back would
    // show up as heap use.
    reserved.reserve(64);
    TweenManager growing(runtime.clock());
    play(growing, grown);
    TweenManager roomy(runtime.clock());
    roomy.Reserve(growing.capacity());
    EXPECT_EQ(roomy.capacity(), growing.capacity());
    {
        const AllocationCounter counter;
        play(roomy, reserved);
        EXPECT_EQ(counter.count(), 0u);
    }
    EXPECT_EQ(reserved, grown);
    EXPECT_GT(growing.capacity(), 4u) << "the play overlapped tweens";
}

// The second tween is made in the callback of frame 12 and starts from x = 12, so frame 13 shows
// 11 and frame 24 ends it. Had it already moved in frame 12, frame 13 would show 10.
TEST_F(TweenTest, CompletionThatStartsTheNextTweenChainsFrameExactly) {
    std::vector<std::uint64_t> completions;
    tweens.MoveTo(mover.transform(), {12.0f, 0.0f}, 0.2f).OnComplete([&] {
        completions.push_back(frame());
        tweens.MoveTo(mover.transform(), {0.0f, 0.0f}, 0.2f).OnComplete([&] {
            completions.push_back(frame());
        });
    });
    runtime.RunFrames(13);
    EXPECT_NEAR(mover.transform().position().x, 11.0f, 1e-4f)
        << "the second tween moves from the next frame on";
    runtime.RunFrames(11);
    EXPECT_THAT(completions, ElementsAre(12u, 24u));
    EXPECT_EQ(mover.transform().position(), Vector3(0.0f, 0.0f));
}

// Both tweens are due in frame 6 and the one made first completes first. Its callback reads later
// by reference, since that id does not exist until the second tween is made.
TEST_F(TweenTest, CompletionMayCancelAnotherTweenDueInTheSameFrame) {
    int laterCompletions = 0;
    std::int32_t later = 0;
    tweens.Value(0, 1, 0.1f, Ease::Linear, [](float) {}).OnComplete([&] { tweens.Cancel(later); });
    later = tweens.Value(0, 1, 0.1f, Ease::Linear, [](float) {}).OnComplete([&] { ++laterCompletions; }).id();
    runtime.RunFrames(10);
    EXPECT_EQ(laterCompletions, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, UpdateCallbackMayCancelItsOwnTween) {
    int updates = 0;
    bool completed = false;
    // Captured by reference because the callback is built before the id is known; it first runs in
    // a frame, when id is set.
    std::int32_t id = 0;
    id = tweens
             .Value(0, 1, 0.1f, Ease::Linear,
                    [&](float) {
                        ++updates;
                        tweens.Cancel(id);
                    })
             .OnComplete([&] { completed = true; })
             .id();
    runtime.RunFrames(10);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(completed);
}

// Two frames before the Destroy and the one in which the object is swept make three updates.
// SetTarget ties the value tween to mover; its callback never touches the object, so nothing else
// would end it early.
TEST_F(TweenTest, TweenOfADestroyedObjectIsDroppedWithoutCompletion) {
    bool completed = false;
    int valueUpdates = 0;
    tweens.MoveTo(mover.transform(), {10.0f, 0.0f}, 0.5f).OnComplete([&] { completed = true; });
    tweens.Value(0, 1, 0.5f, Ease::Linear, [&](float) { ++valueUpdates; }).SetTarget(mover);
    runtime.RunFrames(2);
    GameObject::Destroy(&mover);
    runtime.RunFrames(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(valueUpdates, 3) << "until the frame of the sweep";
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, TweenCreatedDuringAFrameFirstMovesInTheNextAndZeroDurationCompletesThen) {
    bool completed = false;
    tweens.MoveTo(mover.transform(), {5.0f, 5.0f}, 0.0f).OnComplete([&] { completed = true; });
    EXPECT_EQ(mover.transform().position(), Vector3(0.0f, 0.0f));
    runtime.RunFrame();
    EXPECT_TRUE(completed);
    EXPECT_EQ(mover.transform().position(), Vector3(5.0f, 5.0f));
}

TEST_F(TweenTest, BadArgumentsAreRefusedClearly) {
    EXPECT_THROW(tweens.MoveTo(mover.transform(), {}, std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
    EXPECT_THROW(tweens.Value(0, 1, std::numeric_limits<float>::infinity(), Ease::Linear, [](float) {}),
                 std::invalid_argument);
    EXPECT_THROW(tweens.Value(0, 1, 1, Ease::Linear, nullptr), std::invalid_argument);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(EasingTest, EveryCurveIsPinnedAtBothEndsClampsOutsideAndNamesRoundTrip) {
    for (Ease ease :
         {Ease::Linear, Ease::EaseInQuad, Ease::EaseOutQuad, Ease::EaseInOutQuad, Ease::EaseOutInQuad}) {
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, -3.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 7.0f), 1.0f) << EaseName(ease);
        // NaN fails both t < 0 and t > 1, so a clamp built on those comparisons alone would let it
        // through.
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
        float previous = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            const float value = Evaluate(ease, static_cast<float>(i) / 100.0f);
            EXPECT_GE(value, previous) << EaseName(ease) << " is monotonic";
            previous = value;
        }
    }
    EXPECT_FALSE(EaseFromName("EaseInBounce").has_value());
}

TEST_F(TweenTest, CompletionCallbacksWithASwapsCapturesAllocateNothingOnceWarm) {
    GameObject& object = scene.CreateObject("tile");
    int completed = 0;
    std::function<void()> after = [&completed] { completed += 10; };
    // Round 0 may still take memory that later tweens reuse, so round 1 is the one held to zero.
    // The function after captures a single reference, so copying it can stay off the heap too.
    // Each round adds 1 itself and 10 through then, 22 in all.
    for (int round = 0; round < 2; ++round) {
        const AllocationCounter counter;
        // As large as a board's swap: itself, two object references and the callback to run after.
        tweens.MoveTo(object.transform(), {1.0f, 0.0f, 0.0f}, 0.1f)
            .OnComplete([&completed, a = object.Ref(), b = object.Ref(), then = after] {
                if (a.Get() != nullptr && b.Get() != nullptr) {
                    ++completed;
                    then();
                }
            });
        runtime.RunFrames(10);
        if (round == 1) {
            EXPECT_EQ(counter.count(), 0u);
        }
    }
    EXPECT_EQ(completed, 22);
}

// The array alone is 32 * 8 = 256 bytes. The local and two pending callbacks make a use count of
// 3; it is back to 1 once one has run and the other was cancelled. The value 2 shows that the
// callback adding 100 did not run.
TEST_F(TweenTest, CompletionCallbacksTooLargeToKeepInlineStillRunOnceAndAreFreed) {
    GameObject& object = scene.CreateObject("tile");
    auto alive = std::make_shared<int>(0);
    std::array<double, 32> big{};
    big[31] = 2.0;
    tweens.MoveTo(object.transform(), {1.0f, 0.0f, 0.0f}, 0.1f).OnComplete([alive, big] {
        *alive += static_cast<int>(big[31]);
    });
    const std::int32_t cancelled = tweens.MoveTo(object.transform(), {1.0f, 0.0f, 0.0f}, 0.5f)
                                       .OnComplete([alive, big] { *alive += 100; })
                                       .id();
    EXPECT_EQ(alive.use_count(), 3);
    runtime.RunFrames(10);
    tweens.Cancel(cancelled);
    EXPECT_EQ(*alive, 2);
    EXPECT_EQ(alive.use_count(), 1) << "run or cancelled, each callback's captures are gone";
    Tween& empty = tweens.MoveTo(object.transform(), {0.0f, 0.0f, 0.0f}, 0.1f);
    // Calling an empty std::function throws std::bad_function_call, so it must not be called when
    // the tween ends.
    empty.OnComplete(std::function<void()>{});
    runtime.RunFrames(10);
    EXPECT_FALSE(tweens.IsTweening(empty.id())) << "an empty std::function is no callback";
}

} // namespace
} // namespace Lumora::Engine::Testing
