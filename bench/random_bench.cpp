#include "engine/random.h"

#include <benchmark/benchmark.h>

namespace {

using Lumora::Engine::Random;

void NextU32(benchmark::State& state) {
    Random random(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.NextU32());
    }
}
BENCHMARK(NextU32);

// Small spans are what the board asks for (colours, cells); the widest span rejects most often.
void RangeInt(benchmark::State& state) {
    Random random(1);
    const auto high = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.Range(0, high));
    }
}
BENCHMARK(RangeInt)->Arg(6)->Arg(81)->Arg(1 << 30)->Arg(0x7FFFFFFF);

void RangeFloat(benchmark::State& state) {
    Random random(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.Range(-1.0f, 1.0f));
    }
}
BENCHMARK(RangeFloat);

} // namespace
