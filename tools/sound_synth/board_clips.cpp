#include "clip_renders.h"
#include "voices.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace Lumora::Tools::SoundSynth {

Samples RenderCandyMatch() {
    // A round, juicy pop: a sine that leaps up in pitch as it dies away, like a bubble bursting, then a
    // smaller, higher pop just after it for sparkle, and a tiny click for the snap.
    Samples out = Blip(520.0, 1500.0, 0.018, 0.035, 0.24);
    MixInto(out, Blip(780.0, 2100.0, 0.014, 0.035, 0.16), SampleCount(0.045), 0.45f);
    MixInto(out, NoiseBurst(11, 3200.0, 1.2, 0.0005, 0.004, 0.02), 0, 0.35f);
    AddReverb(out, 0.12, 0.05, 0.4, 0.5);
    return out;
}

Samples RenderLineVerticalHorizontal() {
    // A stripe blasting across the board: a whoosh of noise through a resonant band-pass whose centre
    // sweeps up and back down as it passes, under a thin falling zap.
    Samples out(SampleCount(0.65));
    Noise noise(21);
    StateVariableFilter sweep;
    Oscillator zap;
    OnePoleLowPass zapTone;
    zapTone.Set(3500.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        sweep.Set(350.0 * std::pow(14.0, Hump(t, 0.22, 0.62)), 2.2);
        const double whoosh = Hump(t, 0.16, 0.6) * sweep.Process(noise.White()).band;
        const double zapHz = 180.0 + 2200.0 * std::exp(-t / 0.09);
        const double laser = 0.06 * AttackDecay(t, 0.003, 0.12) * zapTone.Process(zap.Saw(zapHz));
        out[i] = static_cast<float>(whoosh + laser);
    }
    AddReverb(out, 0.15, 0.1, 0.5, 0.4);
    return out;
}

namespace {

// A blast of noise whose low-pass closes as it fades: the body of every explosion.
Samples Blast(std::uint64_t seed, double seconds, double openHz, double closeTime, double decay) {
    Samples out(SampleCount(seconds));
    Noise noise(seed);
    StateVariableFilter filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        filter.Set(300.0 + openHz * std::exp(-t / closeTime), 0.8);
        out[i] = static_cast<float>(AttackDecay(t, 0.001, decay)) * filter.Process(noise.White()).low;
    }
    return out;
}

} // namespace

Samples RenderCandyWrap() {
    // A wrapped candy bursts: a punchy low thump whose pitch drops, a blast of noise that darkens as it
    // fades, and a bright pop at the strike, a little saturated for weight.
    Samples out = Thump(190.0, 48.0, 0.045, 0.2, 0.75);
    MixInto(out, Blast(31, 0.6, 5000.0, 0.07, 0.13), 0, 0.7f);
    MixInto(out, Blip(400.0, 1200.0, 0.01, 0.03, 0.1), 0, 0.4f);
    SoftClip(out, 1.8);
    AddReverb(out, 0.18, 0.1, 0.6, 0.4);
    return out;
}

Samples RenderColorBomb() {
    // Magic first, then the blast: a quick rising run of bell notes over a swelling shimmer, landing on
    // a deep boom with a sparkling, reverberant tail.
    Samples out(SampleCount(1.2));
    constexpr std::array<int, 6> run{72, 76, 79, 84, 88, 91}; // C5 E5 G5 C6 E6 G6
    for (std::size_t k = 0; k < run.size(); ++k) {
        MixInto(out, Bell(NoteHz(run[k]), 0.6, 0.22, 0.8), SampleCount(0.045 * static_cast<double>(k)),
                0.35f);
    }
    Noise noise(41);
    StateVariableFilter air;
    air.Set(8000.0, 0.9);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += static_cast<float>(0.12 * Hump(TimeOf(i), 0.3, 1.15)) * air.Process(noise.White()).band;
    }
    const std::size_t boomAt = SampleCount(0.28);
    MixInto(out, Thump(120.0, 38.0, 0.08, 0.35, 0.9), boomAt, 1.0f);
    MixInto(out, Blast(43, 0.6, 3500.0, 0.1, 0.18), boomAt, 0.5f);
    SoftClip(out, 1.5);
    AddReverb(out, 0.3, 0.1, 0.8, 0.3);
    return out;
}

Samples RenderCandyFalling() {
    // Tiles landing in their cells: a soft, short, low wooden "tock", kept quiet so that a shower of
    // landings never tires the ear.
    Samples out = Thump(260.0, 150.0, 0.02, 0.04, 0.2);
    MixInto(out, NoiseBurst(51, 1100.0, 1.5, 0.0008, 0.012, 0.05), 0, 0.5f);
    return out;
}

Samples RenderCollectable() {
    // Something collected: a pickup jingle of two quick notes a fourth apart (B5, then E6) in a soft
    // square tone, a bell sparkle two octaves above the second, and a short echo carrying it off.
    Samples out(SampleCount(0.6));
    Oscillator square;
    OnePoleLowPass tone;
    tone.Set(4500.0);
    constexpr double firstLength = 0.075;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const bool first = t < firstLength;
        const double hz = NoteHz(first ? 83 : 88);
        const double envelope = first ? AttackRelease(t, 0.003, firstLength - 0.01, 0.01)
                                      : AttackDecay(t - firstLength, 0.003, 0.16);
        out[i] = static_cast<float>(0.35 * envelope) * tone.Process(square.Square(hz));
    }
    MixInto(out, Bell(NoteHz(100), 0.5, 0.18, 0.6), SampleCount(firstLength), 0.2f);
    AddEcho(out, 0.11, 0.35, 0.35, 0.0, 3000.0);
    return out;
}

} // namespace Lumora::Tools::SoundSynth
