#include "platform/sdl/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace Lumora::Platform::Sdl {
namespace {

using namespace std::chrono_literals;
using Nanoseconds = FramePacer::Nanoseconds;

// The pacer over a clock the test moves by hand, starting at an arbitrary non-zero moment.
class FramePacerTest : public ::testing::Test {
protected:
    Nanoseconds now = 5s;
    FramePacer pacer{[this] { return now; }};
};

TEST_F(FramePacerTest, TheFirstFrameIsDueAtOnceAndTheNextOneASixtiethLater) {
    EXPECT_EQ(pacer.FramesDue(), 1);
    EXPECT_EQ(pacer.FramesDue(), 0) << "the same moment gives no second frame";
    EXPECT_EQ(pacer.UntilNextFrame(), Nanoseconds(16'666'667));
    now += 16'666'666ns;
    EXPECT_EQ(pacer.FramesDue(), 0);
    EXPECT_EQ(pacer.UntilNextFrame(), 1ns);
    now += 1ns;
    EXPECT_EQ(pacer.FramesDue(), 1);
}

TEST_F(FramePacerTest, AnyRhythmOfCallsRunsSixtyFramesPerSecondWithoutDrift) {
    // Loops that wake early, late and at odd moments still add up to whole frames of wall time.
    std::uint64_t frames = 0;
    const Nanoseconds steps[] = {3ms, 17ms, 9ms, 40ms, 1ms, 16ms, 33ms};
    const Nanoseconds end = now + 3600s;
    for (int i = 0; now < end; ++i) {
        frames += static_cast<std::uint64_t>(pacer.FramesDue());
        now += steps[i % 7];
    }
    now = end;
    frames += static_cast<std::uint64_t>(pacer.FramesDue());
    // Frames 0 to 216000 are due by the end of the hour: the one at the start and one per 1/60 s.
    EXPECT_EQ(frames, 60u * 3600u + 1u);
    EXPECT_EQ(pacer.droppedFrames(), 0u);
}

TEST_F(FramePacerTest, ASlowFrameIsCaughtUpWithinTheBound) {
    EXPECT_EQ(pacer.FramesDue(), 1);
    now += 50ms; // three frames late
    EXPECT_EQ(pacer.FramesDue(), 3);
    now += 1ms;
    EXPECT_EQ(pacer.FramesDue(), 0) << "the pace goes on from the original start";
    EXPECT_EQ(pacer.UntilNextFrame(), Nanoseconds(66'666'667 - 51'000'000));
}

TEST_F(FramePacerTest, AStallBeyondTheBoundDropsItsBacklogAndStartsAgainFromThatMoment) {
    EXPECT_EQ(pacer.FramesDue(), 1);
    now += 2s; // 120 frames late
    EXPECT_EQ(pacer.FramesDue(), FramePacer::MaxCatchUpFrames);
    EXPECT_EQ(pacer.droppedFrames(), 120u - FramePacer::MaxCatchUpFrames);
    EXPECT_EQ(pacer.FramesDue(), 0);
    EXPECT_EQ(pacer.UntilNextFrame(), Nanoseconds(16'666'667));
    now += 1s;
    EXPECT_EQ(pacer.FramesDue(), FramePacer::MaxCatchUpFrames);
    EXPECT_EQ(pacer.droppedFrames(),
              (120u - FramePacer::MaxCatchUpFrames) + (60u - FramePacer::MaxCatchUpFrames));
}

} // namespace
} // namespace Lumora::Platform::Sdl
