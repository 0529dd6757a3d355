#pragma once

#include "engine/math.h"

#include <cstdint>
#include <string_view>

namespace Lumora::Platform::Sdl {

// One particle of an effect at one moment, relative to the effect's origin, in units of the effect's
// spread (the caller maps them to pixels).
struct Particle {
    Engine::Vector2 position;
    float size = 0.0f; // diameter
    float alpha = 0.0f;
    Engine::Color color;
};

// How many particles a burst throws.
constexpr int ParticlesPerBurst = 16;

// A seed that is the same for the same effect on every run: from the object's name and where and when
// it started, never from an address.
std::uint32_t ParticleSeed(std::string_view objectName, Engine::Vector2 origin, double startedAt);

// Particle `index` of a burst `elapsed` seconds into a play of `duration` seconds: thrown outwards at
// a seeded angle and speed, slowed, pulled down a little, shrinking and fading. Sparkles of gold and
// white for effects named for "White", warm confetti otherwise. A looping effect repeats its burst
// each `duration`.
Particle BurstParticle(std::uint32_t seed, int index, double elapsed, float duration, bool white);

} // namespace Lumora::Platform::Sdl
