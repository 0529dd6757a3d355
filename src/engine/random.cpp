#include "engine/random.h"

#include "engine/runtime.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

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

std::string Random::SaveState() const {
    std::ostringstream out;
    out << _engine;
    return out.str();
}

void Random::RestoreState(std::string_view saved) {
    constexpr std::size_t MaxSavedLength = 128;
    if (saved.size() > MaxSavedLength) {
        throw std::invalid_argument("a random source's state is at most " + std::to_string(MaxSavedLength) +
                                    " characters");
    }
    for (const char c : saved) {
        if (c != ' ' && (c < '0' || c > '9')) {
            throw std::invalid_argument("a random source's state is three whole numbers");
        }
    }
    std::istringstream in{std::string(saved)};
    pcg32 restored = _engine;
    in >> restored;
    if (in.fail()) {
        throw std::invalid_argument(
            "a random source's state is three whole numbers, the first pcg32's multiplier");
    }
    in >> std::ws;
    if (!in.eof()) {
        throw std::invalid_argument("a random source's state has text after its three numbers");
    }
    _engine = restored;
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
