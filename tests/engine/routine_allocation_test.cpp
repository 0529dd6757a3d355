#include "allocation_counter.h"
#include "engine/routine_allocator.h"
#include "engine/tween_manager.h"
#include "engine/wait.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

Routine Step(int* counter, float seconds) {
    co_await WaitSeconds(seconds);
    ++*counter;
}

Routine Move(int* counter) {
    ++*counter;
    co_await Step(counter, 0.1f);
    co_await WaitUntil([counter] { return *counter >= 2; });
    co_await WaitEndOfFrame();
    ++*counter;
}

class WarmRoutineTest : public EngineTest {
protected:
    // Runs one move to its end.
    void RunMove() {
        int counter = 0;
        RoutineHandle handle = runtime.Start(Move(&counter));
        runtime.RunFrames(8);
        ASSERT_FALSE(handle.IsRunning());
        ASSERT_EQ(counter, 3);
    }
};

TEST_F(WarmRoutineTest, WarmRoutineTakesItsFramesFromTheRecyclingAllocator) {
    RunMove(); // warms the frame sizes and the scheduler's tables
    const RoutineAllocator::Stats before = runtime.routineAllocator().stats();
    RunMove();
    const RoutineAllocator::Stats after = runtime.routineAllocator().stats();
    EXPECT_EQ(after.systemAllocations, before.systemAllocations);
    EXPECT_EQ(after.recycled - before.recycled, 2u) << "the move and its child";
    EXPECT_EQ(after.live, before.live);
}

TEST_F(WarmRoutineTest, WarmRoutineAllocatesNothingAtAll) {
    RunMove();
    AllocationCounter counter;
    RunMove();
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(WarmRoutineTest, WarmFrameWithObjectsTweensAndRoutinesAllocatesNothing) {
    GameObject& object = scene.CreateObject("mover");
    object.AddComponent<Recorder>(journal, "r");
    auto cycle = [&] {
        int counter = 0;
        RoutineHandle handle = runtime.Start(Move(&counter));
        runtime.tweens().MoveTo(object.transform(), {3.0f, 0.0f}, 0.1f).OnComplete([&counter] { ++counter; });
        runtime.RunFrames(8);
        journal.clear();
    };
    cycle();
    cycle();
    journal.reserve(64);
    AllocationCounter counter;
    runtime.RunFrames(1);
    journal.clear();
    EXPECT_EQ(counter.count(), 0u) << "an idle frame";
}

// More routines under way at once than ever before take their room when they start: their finishing,
// in the frames after, takes nothing from the heap.
TEST_F(WarmRoutineTest, RoutinesFinishingAfterANewHighTakeNothingFromTheHeap) {
    RunMove();
    int counter = 0;
    std::vector<RoutineHandle> handles;
    handles.reserve(12);
    for (int i = 0; i < 12; ++i) {
        handles.push_back(runtime.Start(Step(&counter, 0.05f * static_cast<float>(i % 4 + 1))));
    }
    AllocationCounter allocations;
    runtime.RunFrames(20);
    EXPECT_EQ(counter, 12);
    EXPECT_EQ(allocations.count(), 0u);
}

TEST(RoutineAllocatorTest, OversizedBlocksGoToTheSystemAndEveryBlockComesBack) {
    RoutineAllocator allocator;
    void* small = allocator.Allocate(100);
    void* big = allocator.Allocate(RoutineAllocator::MaxClassSize + 1);
    EXPECT_EQ(allocator.stats().oversized, 1u);
    EXPECT_EQ(allocator.stats().live, 2u);
    allocator.Deallocate(small, 100);
    allocator.Deallocate(big, RoutineAllocator::MaxClassSize + 1);
    EXPECT_EQ(allocator.stats().live, 0u);
    void* again = allocator.Allocate(120); // same 128-byte class
    EXPECT_EQ(again, small);
    EXPECT_EQ(allocator.stats().recycled, 1u);
    allocator.Deallocate(again, 120);
}

// Lives in a routine's frame, as a by-value argument does.
struct FrameSentinel {
    int* destroyed;
    explicit FrameSentinel(int* counter) : destroyed(counter) {}
    FrameSentinel(FrameSentinel&& other) noexcept : destroyed(std::exchange(other.destroyed, nullptr)) {}
    ~FrameSentinel() {
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }
};

Routine Holding(FrameSentinel sentinel) {
    co_await WaitSeconds(1.0f);
    (void)sentinel;
}

TEST(RoutineOutlivingItsRunTest, FrameGoesBackToTheAllocatorOfItsRun) {
    int destroyed = 0;
    std::optional<Routine> outliving;
    {
        Runtime run;
        outliving.emplace(Holding(FrameSentinel(&destroyed)));
        Runtime other; // a later run on the thread: the frame must not go to its allocator
        EXPECT_EQ(other.routineAllocator().stats().live, 0u);
        EXPECT_EQ(run.routineAllocator().stats().live, 1u);
    }
    EXPECT_EQ(destroyed, 0);
    // The sanitizers see the orphaned allocator freed here, with the frame, and nothing read after.
    outliving.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(RoutineWithoutRuntimeTest, IsAClearError) {
    int destroyed = 0;
    EXPECT_THROW((void)Holding(FrameSentinel(&destroyed)), std::logic_error);
}

} // namespace
} // namespace Lumora::Engine::Testing
