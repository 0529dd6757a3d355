#pragma once

#include <pcg_random.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumora::Engine {

// A seeded PCG32 source with our own range mapping, so that the same seed gives the same
// numbers with every standard library and on every platform.
class Random {
public:
    explicit Random(uint64_t seed);

    uint32_t NextU32();

    // Uniform in [low, high); returns low when high <= low.
    int Range(int low, int high);

    // Uniform in [0, 1), built from the top 24 bits of one draw.
    float Value();

    // Uniform in [low, high); returns low when high <= low (or either bound is NaN).
    float Range(float low, float high);

    // The one source of the calling thread's current run (Runtime::random()). Throw std::logic_error
    // when the thread has no current Runtime.
    static Random& Game();
    static void SeedGame(uint64_t seed);
    // The seed the game's source was last given; sources derived from the game's seed start from it.
    static uint64_t GameSeed();
    static constexpr uint64_t DefaultGameSeed = 1;

    // Where the source is in its sequence, as text ("multiplier increment state" in decimal), so that a
    // saved game goes on drawing the numbers the original would have drawn next.
    std::string SaveState() const;
    // Throws std::invalid_argument, leaving the source as it was, for text SaveState cannot have made.
    void RestoreState(std::string_view saved);

private:
    pcg32 _engine;
};

} // namespace Lumora::Engine
