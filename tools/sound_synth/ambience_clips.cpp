#include "clip_renders.h"
#include "voices.h"

#include <cmath>
#include <cstddef>

namespace Lumora::Tools::SoundSynth {

namespace {

constexpr double RainLoopSeconds = 4.0;
constexpr double RainOverlapSeconds = 0.5;

} // namespace

Samples RenderRain() {
    // Rain after a lost level, melancholy but soft: a steady hiss tilted towards the lows, scattered
    // drops of many sizes and now and then a plink on a puddle. Rendered past its end, and the overrun
    // crossfaded over the start, so the loop has no seam.
    const double total = RainLoopSeconds + RainOverlapSeconds;
    Samples rain(SampleCount(total), 0.0f);
    Noise noise(151);
    StateVariableFilter tilt;
    tilt.Set(3500.0, 0.6);
    StateVariableFilter rumble;
    rumble.Set(250.0, 0.6);
    for (std::size_t i = 0; i < rain.size(); ++i) {
        const float low = tilt.Process(noise.White()).low;
        const float hiss = rumble.Process(low).high;
        rain[i] = 0.35f * hiss;
    }
    ScatterGrains(rain, noise, {150, 0.0, total - 0.1, 1.0, 1800.0, 6500.0, 0.004, 0.015, 0.7});
    for (int k = 0; k < 10; ++k) {
        const double hz = noise.Between(1200.0, 2500.0);
        MixInto(rain, Blip(hz, 1.6 * hz, 0.01, 0.02, 0.1), SampleCount(noise.Between(0.0, total - 0.1)),
                static_cast<float>(noise.Between(0.1, 0.25)));
    }

    const std::size_t loop = SampleCount(RainLoopSeconds);
    const std::size_t overlap = SampleCount(RainOverlapSeconds);
    Samples out(rain.begin(), rain.begin() + static_cast<std::ptrdiff_t>(loop));
    // Equal-power: the noise halves are unrelated, so their powers add.
    for (std::size_t i = 0; i < overlap; ++i) {
        const double angle = 0.5 * Pi * static_cast<double>(i) / static_cast<double>(overlap);
        out[i] = static_cast<float>(std::sin(angle) * rain[i] + std::cos(angle) * rain[loop + i]);
    }
    return out;
}

} // namespace Lumora::Tools::SoundSynth
