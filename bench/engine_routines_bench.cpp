#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/tween_manager.h"
#include "engine/wait.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Lumora::Engine;

Routine Delay(int* counter, float seconds) {
    co_await WaitSeconds(seconds);
    ++*counter;
}

Routine Move(int* counter) {
    co_await Delay(counter, 1.0f / 60.0f);
    co_await WaitEndOfFrame();
    ++*counter;
}

// Start of a warm routine (frame from the recycling allocator, slot from the scheduler's table) and
// its run to the end over two frames.
void StartAndRunWarmRoutine(benchmark::State& state) {
    Runtime runtime;
    int counter = 0;
    {
        RoutineHandle warm = runtime.Start(Move(&counter));
        runtime.RunFrames(2);
    }
    for (auto _ : state) {
        RoutineHandle handle = runtime.Start(Move(&counter));
        runtime.RunFrames(2);
        benchmark::DoNotOptimize(handle.IsRunning());
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(StartAndRunWarmRoutine);

// Many routines waiting at once, as on a full board: cost of one frame's pass. The wait is far longer
// than any run of the benchmark lasts (a year of frames), and the run fails if one ended early, since
// the pass would then measure fewer routines than its name says.
void FrameWithWaitingRoutines(benchmark::State& state) {
    constexpr float Year = 365.0f * 24.0f * 3600.0f;
    Runtime runtime;
    int counter = 0;
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < state.range(0); ++i) {
        handles.push_back(runtime.Start(Delay(&counter, Year)));
    }
    for (auto _ : state) {
        runtime.RunFrame();
    }
    if (counter != 0) {
        state.SkipWithError("waiting routines ended during the run");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameWithWaitingRoutines)->Arg(100)->Arg(1000);

// A swap's worth of tweens: two moves started and run to completion.
void SwapTweens(benchmark::State& state) {
    Runtime runtime;
    Scene& scene = runtime.sceneManager().CreateScene("Bench");
    Transform& a = scene.CreateObject("a").transform();
    Transform& b = scene.CreateObject("b").transform();
    int completions = 0;
    for (auto _ : state) {
        runtime.tweens().MoveTo(a, {1.0f, 0.0f}, 0.2f);
        runtime.tweens().MoveTo(b, {0.0f, 0.0f}, 0.2f).OnComplete([&completions] { ++completions; });
        runtime.RunFrames(12);
    }
    benchmark::DoNotOptimize(completions);
}
BENCHMARK(SwapTweens);

} // namespace
