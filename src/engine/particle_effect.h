#pragma once

#include "engine/component.h"

namespace Lumora::Engine {

// A burst of particles at its object's position. Headless it is play state only; the window front
// end spawns the particles. `playCount` lets tests see that an effect was started.
class ParticleEffect : public Component {
public:
    float duration = 1.0f; // seconds one play lasts, unless looping
    bool loop = false;
    int playCount = 0;

    // Restarts the effect when it already plays. A play ends `duration` seconds of simulated time
    // later (never for a looping effect), or when the object is deactivated.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Simulated time of the last Play, from which a front end works out where its particles are.
    double startedAt() const { return startedAt_; }

protected:
    void OnDisable() override;

private:
    double startedAt_ = 0.0;
    bool playing_ = false;
};

} // namespace Lumora::Engine
