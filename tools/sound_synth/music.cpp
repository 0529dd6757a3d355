#include "clip_renders.h"
#include "voices.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

// The background music: a light, sunny tune of 16 bars in C major at 120 beats a minute (32 seconds),
// marimba and a soft flute on the melody, a plucked harp arpeggio, a warm pad, a round bass and gentle
// drums, with echo and a room. It loops without a seam: what rings past the last bar is folded back
// over the first, exactly as it would sound on the second time round.
namespace Lumora::Tools::SoundSynth {

namespace {

constexpr double Eighth = 0.25; // seconds, at 120 beats a minute
constexpr int EighthsPerBar = 8;
constexpr double Bar = Eighth * EighthsPerBar;
constexpr int Bars = 16;
constexpr double LoopSeconds = Bar * Bars;
// Long enough for the reverb to fall below hearing before it is folded back.
constexpr double TailSeconds = 4.0;

struct Chord {
    int root;                 // bass note
    std::array<int, 3> tones; // close voicing around middle C, led smoothly from chord to chord
};

constexpr Chord C{48, {60, 64, 67}};
constexpr Chord G{43, {59, 62, 67}};
constexpr Chord Am{45, {60, 64, 69}};
constexpr Chord F{41, {60, 65, 69}};
constexpr Chord Dm{38, {62, 65, 69}};
constexpr Chord G7{43, {59, 62, 65}};

// I-V-vi-IV twice, then a turn through the relative minor and back home by way of G7.
constexpr std::array<Chord, Bars> Progression{C, G, Am, F, C, G, F, G, Am, F, C, G, Dm, G, C, G7};

struct Note {
    int pitch; // 0 is a rest
    int eighths;
};

// One bar per line: the tune climbs, answers itself, and ends on the leading tone so the loop falls
// back into its first note.
const std::vector<std::vector<Note>>& Melody() {
    static const std::vector<std::vector<Note>> melody{
        {{76, 2}, {79, 2}, {84, 3}, {83, 1}},
        {{86, 2}, {83, 2}, {79, 4}},
        {{81, 2}, {84, 2}, {88, 3}, {86, 1}},
        {{84, 2}, {81, 2}, {77, 4}},
        {{76, 2}, {79, 1}, {81, 1}, {79, 2}, {76, 2}},
        {{74, 2}, {79, 2}, {83, 2}, {86, 2}},
        {{84, 3}, {81, 1}, {77, 2}, {81, 2}},
        {{79, 6}, {0, 2}},
        {{81, 1}, {83, 1}, {84, 2}, {88, 2}, {84, 2}},
        {{81, 2}, {84, 2}, {89, 3}, {88, 1}},
        {{88, 2}, {86, 1}, {84, 1}, {79, 2}, {76, 2}},
        {{74, 2}, {79, 2}, {83, 4}},
        {{77, 2}, {81, 2}, {86, 2}, {89, 2}},
        {{86, 2}, {83, 2}, {79, 2}, {83, 2}},
        {{84, 4}, {79, 2}, {76, 2}},
        {{74, 2}, {77, 2}, {79, 2}, {83, 2}},
    };
    return melody;
}

std::size_t At(double seconds) {
    return SampleCount(seconds);
}

// A soft, breathy flute: a sine with a touch of its octave, vibrato that grows in, and a little air.
Samples Flute(double hz, double seconds, Noise& noise) {
    Samples out(SampleCount(seconds + 0.15));
    Oscillator body;
    Oscillator octave;
    OnePoleLowPass breath;
    breath.Set(2500.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double vibrato = 1.0 + 0.006 * std::sin(TwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
        const double envelope = AttackRelease(t, 0.04, seconds, 0.15);
        const double value = body.Sine(hz * vibrato) + 0.2 * octave.Sine(2.0 * hz * vibrato) +
                             0.05 * breath.Process(noise.White());
        out[i] = static_cast<float>(envelope * value);
    }
    return out;
}

Samples HarpPluck(double hz, Noise& noise) {
    PluckedString string(hz, 0.45, noise);
    Samples out(SampleCount(0.9));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<float>(AttackDecay(TimeOf(i), 0.001, 0.3)) * string.Next();
    }
    return out;
}

Samples Bass(double hz, double seconds) {
    Samples out(SampleCount(seconds + 0.05));
    Oscillator body;
    Oscillator edge;
    OnePoleLowPass tone;
    tone.Set(700.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double envelope =
            AttackRelease(t, 0.005, seconds - 0.03, 0.06) * (0.7 + 0.3 * std::exp(-t / 0.1));
        const double value = body.Sine(hz) + 0.25 * edge.Triangle(hz);
        out[i] = static_cast<float>(envelope) * tone.Process(static_cast<float>(value));
    }
    return out;
}

// One pad voice: a detuned saw, darkened, swelling in and out over the bar.
Samples PadVoice(double hz, double seconds) {
    Samples out(SampleCount(seconds + 0.5));
    Oscillator saw;
    StateVariableFilter warmth;
    warmth.Set(900.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double envelope = AttackRelease(t, 0.3, seconds - 0.1, 0.5);
        out[i] = static_cast<float>(envelope) * warmth.Process(saw.Saw(hz)).low;
    }
    return out;
}

Samples HiHat(std::uint64_t seed) {
    Samples out(SampleCount(0.1));
    Noise noise(seed);
    StateVariableFilter filter;
    filter.Set(7000.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] =
            static_cast<float>(AttackDecay(TimeOf(i), 0.0005, 0.02)) * filter.Process(noise.White()).high;
    }
    return out;
}

Samples Snare(std::uint64_t seed) {
    Samples out = NoiseBurst(seed, 1800.0, 0.6, 0.001, 0.09, 0.35);
    MixInto(out, Thump(240.0, 180.0, 0.02, 0.06, 0.2), 0, 0.4f);
    return out;
}

struct Stems {
    Samples melody;
    Samples harp;
    Samples padLeft;
    Samples padRight;
    Samples bass;
    Samples kick;
    Samples snare;
    Samples hats;

    explicit Stems(std::size_t length)
        : melody(length), harp(length), padLeft(length), padRight(length), bass(length), kick(length),
          snare(length), hats(length) {}
};

void WriteMelody(Stems& stems, Noise& noise) {
    for (int bar = 0; bar < Bars; ++bar) {
        int position = 0;
        for (const Note& note : Melody()[static_cast<std::size_t>(bar)]) {
            if (note.pitch != 0) {
                const double start = bar * Bar + position * Eighth;
                const double length = note.eighths * Eighth;
                const double hz = NoteHz(note.pitch);
                MixInto(stems.melody, Marimba(hz, length + 0.6, 0.35), At(start), 0.55f);
                MixInto(stems.melody, Flute(hz, length - 0.05, noise), At(start), 0.22f);
            }
            position += note.eighths;
        }
    }
}

void WriteAccompaniment(Stems& stems, Noise& noise) {
    // Up and down through the chord with the root an octave up at the top.
    constexpr std::array<int, EighthsPerBar> arpeggio{0, 1, 2, 1, 3, 2, 1, 2};
    struct BassStep {
        int eighth;
        int interval;
        int eighths;
    };
    constexpr std::array<BassStep, 5> bassLine{{{0, 0, 3}, {3, 0, 1}, {4, 7, 2}, {6, 12, 1}, {7, 7, 1}}};
    for (int bar = 0; bar < Bars; ++bar) {
        const Chord& chord = Progression[static_cast<std::size_t>(bar)];
        const double barStart = bar * Bar;
        // The third quarter of the tune lifts the harp an octave for colour.
        const int lift = bar >= 8 && bar < 12 ? 12 : 0;
        for (int step = 0; step < EighthsPerBar; ++step) {
            const int index = arpeggio[static_cast<std::size_t>(step)];
            const int pitch = index == 3 ? chord.tones[0] + 12 : chord.tones[static_cast<std::size_t>(index)];
            const float accent = step % 2 == 0 ? 1.0f : 0.7f;
            MixInto(stems.harp, HarpPluck(NoteHz(pitch + lift), noise), At(barStart + step * Eighth),
                    0.3f * accent);
        }
        for (const int tone : chord.tones) {
            MixInto(stems.padLeft, PadVoice(NoteHz(tone - 12) * 0.9965, Bar), At(barStart), 0.07f);
            MixInto(stems.padRight, PadVoice(NoteHz(tone - 12) * 1.0035, Bar), At(barStart), 0.07f);
        }
        for (const BassStep& step : bassLine) {
            MixInto(stems.bass, Bass(NoteHz(chord.root + step.interval), step.eighths * Eighth),
                    At(barStart + step.eighth * Eighth), 0.5f);
        }
    }
}

void WriteDrums(Stems& stems) {
    const Samples kick = Thump(150.0, 48.0, 0.03, 0.15, 0.4);
    std::uint64_t seed = 1000;
    for (int bar = 0; bar < Bars; ++bar) {
        const double barStart = bar * Bar;
        const bool lastBar = bar == Bars - 1;
        for (int step = 0; step < EighthsPerBar; ++step) {
            const double at = barStart + step * Eighth;
            if (step == 0 || step == 4) {
                MixInto(stems.kick, kick, At(at), 0.8f);
            }
            if (step == 2 || step == 6) {
                MixInto(stems.snare, Snare(++seed), At(at), 0.3f);
            } else if (lastBar && step >= 4) {
                // A small fill that leads the loop back to its start.
                MixInto(stems.snare, Snare(++seed), At(at), 0.12f + 0.04f * static_cast<float>(step - 4));
            }
            MixInto(stems.hats, HiHat(++seed), At(at), step % 2 == 1 ? 0.16f : 0.09f);
        }
    }
}

// Folds what rings past the loop's end back over its start, then cuts at the loop's length.
void FoldTail(Samples& samples, std::size_t loop) {
    for (std::size_t i = loop; i < samples.size(); ++i) {
        samples[i - loop] += samples[i];
    }
    samples.resize(loop);
}

} // namespace

Samples RenderMusic() {
    const std::size_t length = SampleCount(LoopSeconds + TailSeconds);
    Stems stems(length);
    Noise noise(2024);
    WriteMelody(stems, noise);
    WriteAccompaniment(stems, noise);
    WriteDrums(stems);

    Samples left(length, 0.0f);
    Samples right(length, 0.0f);
    Echo echoLeft(3.0 * Eighth / 2.0, 0.3, 3500.0); // dotted eighth
    Echo echoRight(2.0 * Eighth, 0.3, 3500.0);      // quarter
    Reverb roomLeft(0.8, 0.35, 0);
    Reverb roomRight(0.8, 0.35, 23);
    for (std::size_t i = 0; i < length; ++i) {
        const float melody = i < stems.melody.size() ? stems.melody[i] : 0.0f;
        const float harp = i < stems.harp.size() ? stems.harp[i] : 0.0f;
        const float padLeft = i < stems.padLeft.size() ? stems.padLeft[i] : 0.0f;
        const float padRight = i < stems.padRight.size() ? stems.padRight[i] : 0.0f;
        const float bass = i < stems.bass.size() ? stems.bass[i] : 0.0f;
        const float kick = i < stems.kick.size() ? stems.kick[i] : 0.0f;
        const float snare = i < stems.snare.size() ? stems.snare[i] : 0.0f;
        const float hats = i < stems.hats.size() ? stems.hats[i] : 0.0f;

        const float send = 0.3f * melody + 0.3f * harp + 0.5f * (padLeft + padRight) + 0.3f * snare;
        const float wetLeft = roomLeft.Process(send);
        const float wetRight = roomRight.Process(send);
        const float echoL = echoLeft.Process(melody);
        const float echoR = echoRight.Process(melody);
        const float centre = bass + kick + snare;

        left[i] =
            centre + 0.45f * melody + 0.65f * harp + padLeft + 0.4f * hats + 0.22f * echoL + 0.25f * wetLeft;
        right[i] = centre + 0.55f * melody + 0.35f * harp + padRight + 0.6f * hats + 0.22f * echoR +
                   0.25f * wetRight;
    }
    const std::size_t loop = SampleCount(LoopSeconds);
    FoldTail(left, loop);
    FoldTail(right, loop);

    Samples interleaved(2 * loop);
    for (std::size_t i = 0; i < loop; ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    return interleaved;
}

} // namespace Lumora::Tools::SoundSynth
