/*
 * Computes each particle of a burst as a pure function of a seed, an index and the time, so no
 * particle state is kept between frames and equal inputs give an equal picture. ParticleSeed folds
 * an effect's name, origin and start into one number; BurstParticle draws its variations from that
 * number, with a different salt for each trait.
 */
#include "platform/sdl/particles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Lumora::Platform::Sdl {

namespace {

// A small integer hash (lowbias32): well mixed, the same everywhere.
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Keeps the low 24 bits of the hash and divides by 2^24. A float holds each such value exactly, so
// the result is at least 0 and stays below 1.
float Unit(std::uint32_t seed, std::uint32_t salt) {
    return static_cast<float>(Mix(seed ^ (salt * 0x9E3779B9U)) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

constexpr std::array<Engine::Color, 5> Confetti = {{
    {1.0f, 0.82f, 0.25f, 1.0f},
    {1.0f, 0.45f, 0.55f, 1.0f},
    {0.45f, 0.85f, 1.0f, 1.0f},
    {0.65f, 1.0f, 0.5f, 1.0f},
    {1.0f, 1.0f, 1.0f, 1.0f},
}};

} // namespace

std::uint32_t ParticleSeed(std::string_view objectName, Engine::Vector2 origin, double startedAt) {
    std::uint32_t seed = 2166136261U;
    for (char c : objectName) {
        seed = (seed ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    seed = Mix(seed ^ static_cast<std::uint32_t>(std::lround(origin.x * 16.0f)));
    seed = Mix(seed ^ static_cast<std::uint32_t>(std::lround(origin.y * 16.0f)));
    return Mix(seed ^ static_cast<std::uint32_t>(std::llround(startedAt * 60.0)));
}

Particle BurstParticle(std::uint32_t seed, int index, double elapsed, float duration, bool white) {
    const float life = std::max(duration, 0.05f);
    // With a duration of 1, an elapsed time of 2.5 gives t = 0.5. The 0.05 floor on life keeps a
    // zero duration out of the division.
    const float t =
        std::clamp(static_cast<float>(std::fmod(std::max(elapsed, 0.0), life)) / life, 0.0f, 1.0f);
    const auto salt = static_cast<std::uint32_t>(index);
    // Each index owns a sixteenth of the circle and the seed only shifts it inside that slice:
    // index 4 lands between 90 and 112.5 degrees.
    const float angle = (static_cast<float>(index) + Unit(seed, salt)) * 2.0f * std::numbers::pi_v<float> /
                        static_cast<float>(ParticlesPerBurst);
    const float speed = 0.55f + 0.45f * Unit(seed, salt + 101);
    // Fast at first, then slowed: the distance eases out; a little gravity pulls the late part down.
    const float reach = speed * (1.0f - (1.0f - t) * (1.0f - t));
    Particle particle;
    particle.position = {std::cos(angle) * reach, std::sin(angle) * reach - 0.25f * t * t};
    particle.size = (0.08f + 0.07f * Unit(seed, salt + 202)) * (1.0f - 0.6f * t);
    particle.alpha = 1.0f - t * t;
    particle.color = white ? (index % 2 == 0 ? Engine::Color{1.0f, 1.0f, 1.0f, 1.0f}
                                             : Engine::Color{1.0f, 0.9f, 0.5f, 1.0f})
                           : Confetti[Mix(seed + salt) % Confetti.size()];
    return particle;
}

} // namespace Lumora::Platform::Sdl
