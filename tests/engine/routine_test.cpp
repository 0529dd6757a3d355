/*
 * Drives coroutine routines frame by frame and checks what runs in which frame. Start runs a body
 * up to its first suspension at once; RunFrame then resumes those whose wait is over. Bodies write
 * to a Trace that belongs to the test, so the assertions can compare both the order of the marks
 * and their frame numbers. The cases cover timed, conditional and end-of-frame waits, child
 * routines, errors, and the ways a routine ends early: through its handle, its id or the component
 * that owns it.
 */
#include "engine/wait.h"
#include "engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

using ::testing::ElementsAre;

// Routine bodies are free functions with by-value arguments, as the engine requires; what they
// observe goes through a pointer to a journal owned by the test.
struct Trace {
    // Has to be set before the first Mark, which reads it. Lines and frames grow together, so the
    // same index in both describes one mark.
    const Clock* clock = nullptr;
    std::vector<std::string> lines;
    std::vector<std::uint64_t> frames;

    void Mark(const std::string& what) {
        lines.push_back(what);
        frames.push_back(clock->Frame());
    }
};

Routine WaitThenMark(Trace* trace, float seconds) {
    trace->Mark("begin");
    co_await WaitSeconds(seconds);
    trace->Mark("end");
}

class RoutineTest : public EngineTest {
protected:
    Trace trace{&runtime.clock(), {}, {}};
};

struct SecondsCase {
    float seconds;
    std::uint64_t frame;
};

// Takes the parameter interface alone because RoutineTest already brings in testing::Test, and
// TestWithParam would add a second copy of it.
class WaitSecondsTiming : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

// A wait of s seconds begun at time t ends in the first frame whose time >= t + s - 1e-6, and never in
// the frame it began.
TEST_P(WaitSecondsTiming, EndsInTheFirstFrameAtOrPastItsDuration) {
    RoutineHandle handle = runtime.Start(WaitThenMark(&trace, GetParam().seconds));
    runtime.RunFrames(GetParam().frame - 1);
    EXPECT_THAT(trace.lines, ElementsAre("begin"));
    runtime.RunFrame();
    EXPECT_THAT(trace.lines, ElementsAre("begin", "end"));
    EXPECT_EQ(trace.frames.back(), GetParam().frame);
    EXPECT_FALSE(handle.IsRunning());
}

// At 60 frames a second, 0.016 is under one frame (0.01667) and ends in frame 1, while 0.017 needs
// frame 2. Zero and negative waits still take one frame. The tolerance matters for 0.1f, which is
// slightly more than a tenth and could otherwise slip from frame 6 to 7.
INSTANTIATE_TEST_SUITE_P(Durations, WaitSecondsTiming,
                         ::testing::Values(SecondsCase{0.2f, 12}, SecondsCase{0.0f, 1}, SecondsCase{-1.0f, 1},
                                           SecondsCase{1.0f / 60.0f, 1}, SecondsCase{0.016f, 1},
                                           SecondsCase{0.017f, 2}, SecondsCase{0.1f, 6},
                                           SecondsCase{0.25f, 15}, SecondsCase{0.6f, 36},
                                           SecondsCase{1.0f, 60}, SecondsCase{5.0f, 300}));

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstSuspension) {
    RoutineHandle handle = runtime.Start(WaitThenMark(&trace, 0.2f));
    EXPECT_THAT(trace.lines, ElementsAre("begin"));
    EXPECT_EQ(trace.frames.front(), 0u);
    EXPECT_TRUE(handle.IsRunning());
}

// A wait that begins mid-game counts from the frame it began in.
class StartsRoutineOnFrame : public Component {
public:
    StartsRoutineOnFrame(Trace* trace, std::uint64_t frame) : trace_(trace), frame_(frame) {}

protected:
    void Update() override {
        if (trace_->clock->Frame() == frame_) {
            StartRoutine(WaitThenMark(trace_, 0.2f));
        }
    }

private:
    Trace* trace_;
    std::uint64_t frame_;
};

TEST_F(RoutineTest, WaitBegunDuringAFrameCountsFromThatFrame) {
    scene.CreateObject("starter").AddComponent<StartsRoutineOnFrame>(&trace, 5);
    runtime.RunFrames(30);
    // Begun in frame 5, and 0.2 s is 12 frames, so it ends in 17; counting from the start of the
    // run would give 12.
    EXPECT_THAT(trace.frames, ElementsAre(5u, 17u));
}

Routine Child(Trace* trace, float seconds) {
    trace->Mark("child begin");
    co_await WaitSeconds(seconds);
    trace->Mark("child end");
}

Routine Parent(Trace* trace) {
    trace->Mark("parent begin");
    co_await Child(trace, 0.1f);
    trace->Mark("parent after first");
    co_await Child(trace, 0.2f);
    trace->Mark("parent end");
}

TEST_F(RoutineTest, AwaitedChildRunsAtOnceAndResumesItsParentInTheFrameItEnds) {
    RoutineHandle handle = runtime.Start(Parent(&trace));
    runtime.RunFrames(30);
    EXPECT_THAT(trace.lines, ElementsAre("parent begin", "child begin", "child end", "parent after first",
                                         "child begin", "child end", "parent end"));
    // The first child takes 6 frames, the second 12 counted from frame 6, which makes 18. Neither
    // starting nor finishing a child costs a frame of its own.
    EXPECT_THAT(trace.frames, ElementsAre(0u, 0u, 6u, 6u, 6u, 18u, 18u));
    EXPECT_FALSE(handle.IsRunning());
}

Routine Throws(Trace* trace) {
    trace->Mark("thrower");
    // Puts the throw inside a later RunFrame rather than inside Start.
    co_await NextFrame();
    throw std::runtime_error("broken");
}

Routine Catches(Trace* trace) {
    try {
        co_await Throws(trace);
    } catch (const std::runtime_error& error) {
        trace->Mark(std::string("caught ") + error.what());
    }
}

TEST_F(RoutineTest, ChildErrorsReachTheParent) {
    RoutineHandle handle = runtime.Start(Catches(&trace));
    runtime.RunFrame();
    EXPECT_THAT(trace.lines, ElementsAre("thrower", "caught broken"));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, UncaughtErrorLeavesTheFrameAndEndsTheRoutine) {
    RoutineHandle handle = runtime.Start(Throws(&trace));
    EXPECT_THROW(runtime.RunFrame(), std::runtime_error);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(runtime.routines().runningCount(), 0u);
    // Also shows that the throw left no frame marked as under way, since a nested RunFrame is
    // refused; the failed frame counts, hence 2.
    runtime.RunFrame(); // the loop goes on
    EXPECT_EQ(frame(), 2u);
}

Routine StopsItself(Trace* trace, RoutineHandle* self) {
    trace->Mark("first");
    co_await NextFrame();
    // The body is executing at this point, so its coroutine frame cannot be destroyed yet; the
    // stop takes hold at the next co_await.
    self->Stop();
    trace->Mark("runs on to the next suspension");
    co_await NextFrame();
    trace->Mark("never");
}

TEST_F(RoutineTest, StopFromInsideEndsAtTheNextSuspension) {
    // Declared apart from Start because the body needs its address. The body reads it after a
    // suspension, by which time the assignment is done.
    RoutineHandle handle;
    handle = runtime.Start(StopsItself(&trace, &handle));
    runtime.RunFrames(5);
    EXPECT_THAT(trace.lines, ElementsAre("first", "runs on to the next suspension"));
    EXPECT_EQ(runtime.routines().runningCount(), 0u);
}

// The name is taken by value so that it lives in the coroutine frame; a reference to the caller's
// temporary would dangle after the first suspension. The loop has no exit, so it takes a stop to
// end it.
Routine Ticker(Trace* trace, std::string name) {
    for (;;) {
        trace->Mark(name);
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, DestroyingOrReassigningTheHandleStopsTheRoutine) {
    { RoutineHandle scoped = runtime.Start(Ticker(&trace, "scoped")); }
    RoutineHandle reassigned = runtime.Start(Ticker(&trace, "first"));
    // The new routine starts before the old one is replaced, so both have marked by then; in the
    // frame after, just the second marks again.
    reassigned = runtime.Start(Ticker(&trace, "second"));
    runtime.RunFrame();
    EXPECT_THAT(trace.lines, ElementsAre("scoped", "first", "second", "second"));
    EXPECT_EQ(runtime.routines().runningCount(), 1u);
}

TEST_F(RoutineTest, DetachedRoutineRunsOnItsOwnAndItsIdStillStopsIt) {
    RoutineId id;
    {
        RoutineHandle handle = runtime.Start(Ticker(&trace, "t"));
        // Empties the handle, so leaving the scope stops nothing and the id is the remaining way
        // to reach the routine.
        id = handle.Detach();
        EXPECT_FALSE(handle);
    }
    runtime.RunFrames(2);
    EXPECT_EQ(trace.lines.size(), 3u);
    EXPECT_TRUE(runtime.routines().IsRunning(id));
    runtime.routines().Stop(id);
    runtime.RunFrames(2);
    EXPECT_EQ(trace.lines.size(), 3u);
}

TEST_F(RoutineTest, StaleIdDoesNotReachTheRoutineThatReusesItsSlot) {
    RoutineHandle first = runtime.Start(Ticker(&trace, "first"));
    const RoutineId stale = first.id();
    first.Stop();
    RoutineHandle second = runtime.Start(Ticker(&trace, "second"));
    // With the slot shared, the rest of the id has to tell the two routines apart.
    EXPECT_EQ(second.id().slot, stale.slot) << "the slot is recycled";
    runtime.routines().Stop(stale);
    EXPECT_FALSE(runtime.routines().IsRunning(stale));
    EXPECT_TRUE(second.IsRunning());
}

Routine StopsOther(Trace* trace, RoutineHandle* other) {
    co_await NextFrame();
    trace->Mark("stopper");
    other->Stop();
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderAndOneMayStopALaterOne) {
    RoutineHandle victim;
    RoutineHandle stopper = runtime.Start(StopsOther(&trace, &victim));
    victim = runtime.Start(Ticker(&trace, "victim"));
    runtime.RunFrames(3);
    // The victim marks in Start. In frame 1 the stopper, started earlier, resumes first and ends
    // it before its turn, so it does not mark again.
    EXPECT_THAT(trace.lines, ElementsAre("victim", "stopper"));
}

Routine WaitsUntil(Trace* trace, const bool* flag) {
    trace->Mark("waiting");
    co_await WaitUntil([flag] { return *flag; });
    trace->Mark("done");
}

Routine WaitsWhile(Trace* trace, const bool* flag) {
    co_await WaitWhile([flag] { return *flag; });
    trace->Mark("done");
}

TEST_F(RoutineTest, WaitUntilGoesOnAtOnceWhenTheConditionAlreadyHolds) {
    bool flag = true;
    RoutineHandle handle = runtime.Start(WaitsUntil(&trace, &flag));
    // No frame has run, so the condition is tested before the routine suspends at all.
    EXPECT_THAT(trace.lines, ElementsAre("waiting", "done"));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileResumeInTheFrameTheConditionChanges) {
    bool ready = false;
    bool busy = true;
    RoutineHandle until = runtime.Start(WaitsUntil(&trace, &ready));
    RoutineHandle whileBusy = runtime.Start(WaitsWhile(&trace, &busy));
    runtime.RunFrames(4);
    ready = true;
    busy = false;
    runtime.RunFrame();
    EXPECT_THAT(trace.lines, ElementsAre("waiting", "done", "done"));
    EXPECT_THAT(trace.frames, ElementsAre(0u, 5u, 5u));
}

// Records where in the frame its hooks and its routine's end-of-frame wait fall.
class FramePhases : public Component {
public:
    explicit FramePhases(Trace* trace) : trace_(trace) {}

protected:
    void Start() override { StartRoutine(EndOfFrames(trace_)); }
    void Update() override { trace_->Mark("Update"); }
    void LateUpdate() override { trace_->Mark("LateUpdate"); }

private:
    static Routine EndOfFrames(Trace* trace) {
        for (int i = 0; i < 2; ++i) {
            co_await WaitEndOfFrame();
            trace->Mark("EndOfFrame");
        }
    }
    Trace* trace_;
};

TEST_F(RoutineTest, WaitEndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    scene.CreateObject("phases").AddComponent<FramePhases>(&trace);
    runtime.RunFrames(3);
    EXPECT_THAT(trace.lines, ElementsAre("Update", "LateUpdate", "EndOfFrame", "Update", "LateUpdate",
                                         "EndOfFrame", "Update", "LateUpdate"));
    // The wait begun at the end of frame 1 resumes at the end of frame 2, not again in frame 1;
    // after two rounds frame 3 has no such mark.
    EXPECT_THAT(trace.frames, ElementsAre(1u, 1u, 1u, 2u, 2u, 2u, 3u, 3u));
}

class RoutineOwner : public Component {
public:
    explicit RoutineOwner(Trace* trace) : trace_(trace) {}
    RoutineId started;

protected:
    void Awake() override { started = StartRoutine(Ticker(trace_, "owned")); }

private:
    Trace* trace_;
};

TEST_F(RoutineTest, ComponentRoutineStopsWhenItsObjectIsDestroyed) {
    GameObject& object = scene.CreateObject("owner");
    auto& owner = object.AddComponent<RoutineOwner>(&trace);
    const RoutineId id = owner.started;
    runtime.RunFrames(2);
    GameObject::Destroy(&object);
    runtime.RunFrame(); // the routine still ticks in the frame of the Destroy call
    runtime.RunFrames(3);
    // One mark in Awake, two from the first two frames and one from the frame of the Destroy call.
    EXPECT_EQ(trace.lines.size(), 4u);
    EXPECT_FALSE(runtime.routines().IsRunning(id));
}

TEST_F(RoutineTest, ComponentRoutineStopsWhenItsObjectIsDeactivated) {
    GameObject& object = scene.CreateObject("owner");
    auto& owner = object.AddComponent<RoutineOwner>(&trace);
    object.SetActive(false);
    // Holds before any frame runs: deactivation stops the routine at once, where Destroy let it
    // tick through that frame.
    EXPECT_FALSE(runtime.routines().IsRunning(owner.started));
    runtime.RunFrames(3);
    EXPECT_EQ(trace.lines.size(), 1u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
    GameObject& object = scene.CreateObject("inactive");
    auto& component = object.AddComponent<Recorder>(journal, "r");
    object.SetActive(false);
    const RoutineId id = component.StartRoutine(Ticker(&trace, "never"));
    EXPECT_FALSE(id.valid());
    // The body's first mark is missing too, so it was not run even up to its first suspension.
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    auto& component = scene.CreateObject("o").AddComponent<Recorder>(journal, "r");
    const RoutineId a = component.StartRoutine(Ticker(&trace, "a"));
    const RoutineId b = component.StartRoutine(Ticker(&trace, "b"));
    component.StopRoutine(a);
    EXPECT_FALSE(runtime.routines().IsRunning(a));
    EXPECT_TRUE(runtime.routines().IsRunning(b));
}

TEST_F(RoutineTest, BadArgumentsAreRefusedClearly) {
    EXPECT_THROW(static_cast<void>(runtime.Start(Routine())), std::invalid_argument);
    // Refused when the wait is built: no frame time is ever >= NaN or infinity, so such a wait
    // would not end.
    EXPECT_THROW(WaitSeconds{std::numeric_limits<float>::quiet_NaN()}, std::invalid_argument);
    EXPECT_THROW(WaitSeconds{std::numeric_limits<float>::infinity()}, std::invalid_argument);
    EXPECT_THROW(WaitUntil{nullptr}, std::invalid_argument);
}

TEST_F(RoutineTest, RunFrameFromInsideAFrameIsRefused) {
    struct Reentrant : Component {
        bool refused = false;
        void Update() override {
            try {
                // The refusal is caught inside Update, so the outer frame finishes normally, and
                // the counter of 1 below shows that the refused call did not advance it.
                Runtime::Get().RunFrame();
            } catch (const std::logic_error&) {
                refused = true;
            }
        }
    };
    auto& component = scene.CreateObject("r").AddComponent<Reentrant>();
    runtime.RunFrame();
    EXPECT_TRUE(component.refused);
    EXPECT_EQ(frame(), 1u);
}

} // namespace
} // namespace Lumora::Engine::Testing
