#include "clip_renders.h"
#include "voices.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace Lumora::Tools::SoundSynth {

Samples RenderSand() {
    // Sand crumbling away: a dense patter of tiny grains that thins out, over a soft, dusty rumble.
    Samples out(SampleCount(0.4));
    Noise noise(61);
    ScatterGrains(out, noise, {140, 0.0, 0.33, 1.8, 1500.0, 4500.0, 0.002, 0.008, 1.0});
    OnePoleLowPass dust;
    dust.Set(500.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += static_cast<float>(0.9 * AttackDecay(TimeOf(i), 0.005, 0.1)) * dust.Process(noise.White());
    }
    return out;
}

namespace {

// A plank struck hard: a few damped resonances of wood, set going by a short thud of noise.
Samples WoodKnock(std::uint64_t seed, double pitch) {
    struct Mode {
        double hz;
        double decay;
        double level;
    };
    constexpr std::array<Mode, 5> modes{{{190.0, 0.11, 1.0},
                                         {415.0, 0.07, 0.7},
                                         {690.0, 0.05, 0.5},
                                         {1130.0, 0.03, 0.35},
                                         {1720.0, 0.02, 0.25}}};
    Samples out(SampleCount(0.3), 0.0f);
    for (const Mode& mode : modes) {
        Oscillator oscillator;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] += static_cast<float>(mode.level * AttackDecay(TimeOf(i), 0.0008, mode.decay)) *
                      oscillator.Sine(mode.hz * pitch);
        }
    }
    MixInto(out, NoiseBurst(seed, 900.0 * pitch, 0.7, 0.0005, 0.01, 0.05), 0, 0.6f);
    return out;
}

} // namespace

Samples RenderWoodenCrate() {
    // A crate smashed: a hollow wooden knock, a second, higher and smaller one as the boards give way,
    // and a crackle of splinters, saturated a little for crunch.
    Samples out(SampleCount(0.45));
    MixInto(out, WoodKnock(71, 1.0), 0, 1.0f);
    MixInto(out, WoodKnock(72, 1.25), SampleCount(0.075), 0.6f);
    Noise noise(73);
    ScatterGrains(out, noise, {45, 0.01, 0.3, 2.0, 1800.0, 5000.0, 0.002, 0.006, 1.2});
    SoftClip(out, 2.0);
    AddReverb(out, 0.1, 0.05, 0.3, 0.5);
    return out;
}

namespace {

// A drooping, wobbling blob of sound, muffled as if heard through syrup.
Samples Blob(double startHz, double endHz, double seconds) {
    Samples out(SampleCount(seconds));
    Oscillator body;
    Oscillator overtone;
    Oscillator third;
    OnePoleLowPass syrup;
    syrup.Set(1800.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        double hz = endHz + (startHz - endHz) * std::exp(-t / (0.35 * seconds));
        hz *= 1.0 + 0.06 * std::sin(TwoPi * 9.0 * t);
        const double value = body.Sine(hz) + 0.45 * overtone.Sine(2.0 * hz) + 0.2 * third.Sine(3.0 * hz);
        out[i] = static_cast<float>(Hump(t, 0.03, seconds)) * syrup.Process(static_cast<float>(value));
    }
    return out;
}

} // namespace

Samples RenderHoney() {
    // Honey coming off: a sticky, gooey "blorp" that droops in pitch with a slow wobble, a smaller blob
    // after it, and a faint wet squelch.
    Samples out = Blob(560.0, 240.0, 0.3);
    MixInto(out, Blob(430.0, 280.0, 0.2), SampleCount(0.17), 0.6f);
    Noise noise(81);
    StateVariableFilter squelch;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        squelch.Set(1100.0 - 700.0 * std::min(1.0, t / 0.3), 3.0);
        out[i] += static_cast<float>(0.15 * Hump(t, 0.04, 0.3)) * squelch.Process(noise.White()).band;
    }
    return out;
}

Samples RenderIce() {
    // Ice cracking off: a sharp crack, then a bright glassy clink of high, inharmonic partials scattered
    // over the first moments, on a quick hiss of shards, in a small cold room.
    Samples out(SampleCount(0.55), 0.0f);
    Noise noise(91);
    for (int k = 0; k < 16; ++k) {
        const double hz = noise.Between(2400.0, 7800.0);
        const double onset = 0.07 * std::pow(noise.Uniform(), 2.0);
        const double decay = noise.Between(0.05, 0.3);
        const double level = noise.Between(0.3, 1.0);
        Samples partial(SampleCount(0.5));
        Oscillator oscillator(noise.Uniform());
        for (std::size_t i = 0; i < partial.size(); ++i) {
            partial[i] = static_cast<float>(AttackDecay(TimeOf(i), 0.0005, decay)) * oscillator.Sine(hz);
        }
        MixInto(out, partial, SampleCount(onset), static_cast<float>(0.25 * level));
    }
    StateVariableFilter shards;
    shards.Set(4000.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += static_cast<float>(0.6 * AttackDecay(TimeOf(i), 0.0005, 0.035)) *
                  shards.Process(noise.White()).high;
    }
    MixInto(out, NoiseBurst(92, 2500.0, 0.8, 0.0003, 0.006, 0.04), 0, 0.8f);
    AddReverb(out, 0.2, 0.05, 0.4, 0.2);
    return out;
}

Samples RenderJelly() {
    // Jelly wobbling away: a bouncy "boing" whose pitch shakes fast, settles and drifts upward, round and
    // soft like jelly.
    Samples out(SampleCount(0.45));
    Oscillator body;
    Oscillator overtone;
    Oscillator third;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double wobble = 0.3 * std::exp(-t / 0.12) * std::sin(TwoPi * 13.0 * t);
        const double hz = 380.0 * (1.0 + 0.5 * (1.0 - std::exp(-t / 0.25))) * (1.0 + wobble);
        const double value = body.Sine(hz) + 0.35 * overtone.Sine(2.0 * hz) + 0.15 * third.Sine(3.0 * hz);
        out[i] = static_cast<float>(AttackDecay(t, 0.004, 0.15) * value);
    }
    return out;
}

Samples RenderSandExpand() {
    // Sand spreading into a new cell: a soft "shff" of noise whose brightness rises as it pours in, with
    // a few grains on top; gentler than sand breaking.
    Samples out(SampleCount(0.5));
    Noise noise(101);
    StateVariableFilter pour;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        pour.Set(500.0 * std::pow(8.0, t / 0.5), 0.7);
        out[i] = static_cast<float>(Hump(t, 0.3, 0.5)) * pour.Process(noise.White()).low;
    }
    ScatterGrains(out, noise, {25, 0.1, 0.42, 1.0, 2000.0, 5000.0, 0.002, 0.006, 0.5});
    return out;
}

Samples RenderWaterExpand() {
    // Water spreading: a handful of bubbles, each a sine gliding quickly upward as a bubble's ring does,
    // over a soft, low swish.
    Samples out(SampleCount(0.6), 0.0f);
    Noise noise(111);
    for (int k = 0; k < 8; ++k) {
        const double onset = 0.06 * k + noise.Between(0.0, 0.03);
        const double hz = noise.Between(450.0, 1100.0);
        const double decay = noise.Between(0.02, 0.05);
        MixInto(out, Blip(hz, 2.2 * hz, 0.04, decay, 0.12), SampleCount(onset),
                static_cast<float>(noise.Between(0.4, 1.0)));
    }
    OnePoleLowPass swish;
    swish.Set(900.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += static_cast<float>(0.6 * Hump(TimeOf(i), 0.15, 0.55)) * swish.Process(noise.White());
    }
    return out;
}

} // namespace Lumora::Tools::SoundSynth
