// Fast-forward skips only frames in which nothing is due: a run driven with it reaches every executed
// frame in the state a run of every frame is in.

#include "engine/input.h"
#include "engine/tween_manager.h"
#include "engine/wait.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

struct Marks {
    std::vector<std::uint64_t> frames;
    // Where the mover stood when the routine resumed.
    std::vector<float> seenAt;
};

Routine WaitAndLook(Marks* marks, const Transform* mover, std::uint64_t const* frame, float seconds,
                    int times) {
    for (int i = 0; i < times; ++i) {
        co_await WaitSeconds(seconds);
        marks->frames.push_back(*frame);
        marks->seenAt.push_back(mover->position().x);
    }
}

Routine EveryFrame(int* count) {
    for (;;) {
        co_await NextFrame{};
        ++*count;
    }
}

// Plays the same tweens and waits with or without skipping, up to `frames` frames.
Marks PlayTimeline(bool fastForward, std::uint64_t frames) {
    Runtime runtime;
    Scene& scene = runtime.sceneManager().CreateScene("Test");
    GameObject& mover = scene.CreateObject("mover");
    std::uint64_t frame = 0;
    Marks marks;
    runtime.tweens().MoveTo(mover.transform(), {60.0f, 0.0f, 0.0f}, 1.0f, Ease::EaseInQuad);
    int landings = 0;
    runtime.tweens().MoveTo(scene.CreateObject("lander").transform(), {1.0f, 1.0f}, 0.45f).OnComplete([&] {
        ++landings;
        marks.frames.push_back(frame + 1000);
    });
    const RoutineHandle looking = runtime.Start(WaitAndLook(&marks, &mover.transform(), &frame, 0.3f, 3));
    while (runtime.clock().Frame() < frames) {
        if (fastForward) {
            runtime.SkipIdleFrames(frames - runtime.clock().Frame());
            if (runtime.clock().Frame() >= frames) {
                break;
            }
        }
        frame = runtime.clock().Frame() + 1;
        runtime.RunFrame();
    }
    EXPECT_EQ(landings, 1);
    marks.seenAt.push_back(mover.transform().position().x);
    return marks;
}

TEST(FastForwardTest, RoutinesResumeAndTweensLandInTheSameFramesAndPlaces) {
    const Marks everyFrame = PlayTimeline(false, 90);
    const Marks skipping = PlayTimeline(true, 90);
    EXPECT_EQ(skipping.frames, everyFrame.frames);
    // Bit for bit: the routine reads the mover half-way along its tween.
    EXPECT_EQ(skipping.seenAt, everyFrame.seenAt);
    EXPECT_EQ(everyFrame.frames.size(), 4u);
}

Routine WaitForever() {
    co_await WaitUntil([] { return false; });
}

class FastForwardDueTest : public EngineTest {};

TEST_F(FastForwardDueTest, NothingIsSkippedWhileSomethingWantsEveryFrame) {
    int counted = 0;
    std::vector<RoutineHandle> handles;
    const std::vector<std::pair<const char*, std::function<void(Runtime&, Scene&)>>> cases{
        {"a routine awaiting the next frame",
         [&](Runtime& run, Scene&) { handles.push_back(run.Start(EveryFrame(&counted))); }},
        {"a routine waiting for a condition",
         [&](Runtime& run, Scene&) { handles.push_back(run.Start(WaitForever())); }},
        {"a value tween",
         [](Runtime& run, Scene&) { run.tweens().Value(0.0f, 1.0f, 5.0f, Ease::Linear, [](float) {}); }},
        {"a component with an Update",
         [&](Runtime&, Scene& own) { own.CreateObject("recorder").AddComponent<Recorder>(journal, "r"); }},
    };
    // Each case in a run of its own, so that one does not hide another.
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        Runtime run;
        Scene& own = run.sceneManager().CreateScene("Test");
        make(run, own);
        run.RunFrames(2);
        EXPECT_EQ(run.NextFrameDue(), run.clock().Frame() + 1);
        EXPECT_EQ(run.SkipIdleFrames(100), 0u);
        handles.clear();
    }
}

TEST_F(FastForwardDueTest, AnIdleRunWaitsForNothingAndFedInputIsDueAtOnce) {
    Input::AttachTo(runtime);
    runtime.RunFrame();
    EXPECT_EQ(runtime.NextFrameDue(), Clock::Never);
    EXPECT_EQ(runtime.SkipIdleFrames(50), 50u);
    EXPECT_EQ(frame(), 51u);
    Input::Press({10.0f, 10.0f});
    EXPECT_EQ(runtime.SkipIdleFrames(50), 0u);
    runtime.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The press must be cleared by the next input step before anything is skipped.
    EXPECT_EQ(runtime.NextFrameDue(), frame() + 1);
}

TEST_F(FastForwardDueTest, AWindowThatPollsIsAlwaysDue) {
    Input::AttachTo(runtime, [] {});
    runtime.RunFrame();
    EXPECT_EQ(runtime.SkipIdleFrames(50), 0u);
}

} // namespace
} // namespace Lumora::Engine::Testing
