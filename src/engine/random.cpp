#include "engine/random.h"

#include "engine/runtime.h"

#include <cmath>

namespace Lumora::Engine {

Random::Random(uint64_t seed) : _engine(seed) {}

uint32_t Random::NextU32() {
    return static_cast<uint32_t>(_engine());
}

int Random::Range(int low, int high) {
    if (high <= low) {
        return low;
    }
    // The span of two ints always fits in 32 unsigned bits.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(high) - static_cast<int64_t>(low));
    // Lemire's multiply-and-reject: the high word of x * span is uniform once the few low words
    // that would over-represent some results are drawn again.
    uint64_t product = static_cast<uint64_t>(NextU32()) * span;
    auto lowWord = static_cast<uint32_t>(product);
    if (lowWord < span) {
        const uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (lowWord < threshold) {
            product = static_cast<uint64_t>(NextU32()) * span;
            lowWord = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(product >> 32));
}

float Random::Value() {
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float low, float high) {
    if (!(high > low)) {
        return low;
    }
    // In double, so that a span wider than the largest float does not overflow.
    const auto result =
        static_cast<float>(static_cast<double>(low) + (static_cast<double>(high) - low) * Value());
    // Rounding can land exactly on the upper bound.
    return result < high ? result : std::nextafter(high, low);
}

Random& Random::Game() {
    return Runtime::Get("Random::Game").random();
}

void Random::SeedGame(uint64_t seed) {
    Runtime& runtime = Runtime::Get("Random::SeedGame");
    runtime.random() = Random(seed);
    runtime.SetGameSeed(seed);
}

uint64_t Random::GameSeed() {
    return Runtime::Get("Random::GameSeed").gameSeed();
}

} // namespace Lumora::Engine
