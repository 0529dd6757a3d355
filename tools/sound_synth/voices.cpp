/*
 * Builds single notes by multiplying an attack-decay envelope with sines or filtered noise, one
 * sample at a time. Oscillators and filters are local to a call, so notes share no state.
 * ScatterGrains is the exception in shape: it draws from the caller's Noise and mixes many
 * NoiseBurst results into the caller's buffer.
 */
#include "voices.h"

#include <array>
#include <cmath>

namespace Lumora::Tools::SoundSynth {

Samples Bell(double hz, double seconds, double decay, double brightness) {
    struct Partial {
        double ratio;
        double level;
        double decayShare;
    };
    constexpr std::array<Partial, 5> partials{
        {{1.0, 1.0, 1.0}, {2.0, 0.45, 0.6}, {2.76, 0.3, 0.4}, {4.07, 0.16, 0.25}, {5.4, 0.08, 0.15}}};
    Samples out(SampleCount(seconds), 0.0f);
    for (const Partial& partial : partials) {
        const double partialHz = hz * partial.ratio;
        // A partial above half the sample rate would fold back as a false lower tone; the limit
        // stops a little short of that. It applies to the fundamental too.
        if (partialHz > 0.45 * SampleRate) {
            continue;
        }
        // Brightness scales the overtones only: at 0.5 the second partial drops from 0.45 to 0.225
        // while the fundamental stays at 1.
        const double level = partial.ratio == 1.0 ? 1.0 : partial.level * brightness;
        Oscillator oscillator;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = TimeOf(i);
            out[i] += static_cast<float>(level * AttackDecay(t, 0.002, decay * partial.decayShare)) *
                      oscillator.Sine(partialHz);
        }
    }
    return out;
}

Samples Chime(double hz, double seconds, double decay, double ratio, double index) {
    Samples out(SampleCount(seconds));
    Oscillator modulator;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // The modulation fades in about a third of the note's decay, so the tone turns purer while
        // still sounding. With a decay of 1 s, an index of 2.5 is down to about 0.92 after 0.35 s.
        const double modulation = index * std::exp(-t / (0.35 * decay)) * modulator.Sine(hz * ratio);
        phase += hz / SampleRate;
        out[i] = static_cast<float>(AttackDecay(t, 0.002, decay) * std::sin(TwoPi * phase + modulation));
    }
    return out;
}

Samples Marimba(double hz, double seconds, double decay) {
    Samples out(SampleCount(seconds));
    Oscillator fundamental;
    Oscillator knock;
    Oscillator octave;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double body = AttackDecay(t, 0.004, decay) * fundamental.Sine(hz);
        // The knock's decay is fixed rather than scaled by the note's, so long and short notes get
        // the same brief strike.
        const double wood = 0.35 * AttackDecay(t, 0.001, 0.025) * knock.Sine(hz * 3.93);
        const double ring = 0.12 * AttackDecay(t, 0.003, 0.4 * decay) * octave.Sine(hz * 2.0);
        out[i] = static_cast<float>(body + wood + ring);
    }
    return out;
}

Samples Thump(double startHz, double endHz, double pitchTime, double decay, double seconds) {
    Samples out(SampleCount(seconds));
    Oscillator oscillator;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // The pitch closes in on endHz exponentially: from 150 to 50 Hz with a pitchTime of 0.03,
        // it is near 87 Hz after 0.03 s. pitchTime must not be zero, as it divides t.
        const double hz = endHz + (startHz - endHz) * std::exp(-t / pitchTime);
        out[i] = static_cast<float>(AttackDecay(t, 0.0015, decay)) * oscillator.Sine(hz);
    }
    return out;
}

Samples NoiseBurst(std::uint64_t seed, double centreHz, double resonance, double attack, double decay,
                   double seconds) {
    Samples out(SampleCount(seconds));
    Noise noise(seed);
    StateVariableFilter filter;
    filter.Set(centreHz, resonance);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] =
            static_cast<float>(AttackDecay(TimeOf(i), attack, decay)) * filter.Process(noise.White()).band;
    }
    return out;
}

Samples Blip(double startHz, double endHz, double riseTime, double decay, double seconds) {
    Samples out(SampleCount(seconds));
    Oscillator oscillator;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double hz = endHz + (startHz - endHz) * std::exp(-t / riseTime);
        out[i] = static_cast<float>(AttackDecay(t, 0.001, decay)) * oscillator.Sine(hz);
    }
    return out;
}

void ScatterGrains(Samples& out, Noise& noise, const GrainScatter& scatter) {
    // Each grain takes its draws in a fixed order from one generator, so adding or reordering a
    // draw changes the grains that follow.
    for (int k = 0; k < scatter.count; ++k) {
        // A draw of 0.5 with a skew of 2 gives 0.25, placing the grain a quarter of the way from
        // `from` to `to`.
        const double where = std::pow(noise.Uniform(), scatter.skew);
        const double onset = scatter.from + (scatter.to - scatter.from) * where;
        const double decay = noise.Between(scatter.shortestDecay, scatter.longestDecay);
        const double centre = noise.Between(scatter.lowHz, scatter.highHz);
        const double level = scatter.level * noise.Between(0.3, 1.0) * (1.0 - 0.7 * where);
        // A fresh seed per grain keeps the bursts from repeating the same noise.
        const auto seed = static_cast<std::uint64_t>(noise.Uniform() * 4294967296.0);
        MixInto(out, NoiseBurst(seed, centre, 1.0, 0.0005, decay, 6.0 * decay + 0.004), SampleCount(onset),
                static_cast<float>(level));
    }
}

} // namespace Lumora::Tools::SoundSynth
