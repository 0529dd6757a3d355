#include "engine/particle_effect.h"

#include "engine/runtime.h"

namespace Lumora::Engine {

namespace {
double Now() {
    const Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->clock().Time() : 0.0;
}
} // namespace

void ParticleEffect::Play() {
    ++playCount;
    playing_ = true;
    startedAt_ = Now();
}

void ParticleEffect::Stop() {
    playing_ = false;
}

bool ParticleEffect::isPlaying() const {
    // Same end rule as a timed wait, so effects and routines agree on the frame a play ends.
    return playing_ && (loop || Now() < startedAt_ + static_cast<double>(duration) - 1e-6);
}

void ParticleEffect::OnDisable() {
    playing_ = false;
}

} // namespace Lumora::Engine
