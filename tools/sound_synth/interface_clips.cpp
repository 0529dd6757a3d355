#include "clip_renders.h"
#include "voices.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace Lumora::Tools::SoundSynth {

namespace {

// Tiny high sine ticks: the glitter that says "reward".
void Twinkle(Samples& out, Noise& noise, int count, double from, double to, double level) {
    for (int k = 0; k < count; ++k) {
        const double onset = noise.Between(from, to);
        MixInto(out, Blip(noise.Between(4000.0, 7000.0), noise.Between(4000.0, 7500.0), 0.01, 0.02, 0.08),
                SampleCount(onset), static_cast<float>(level * noise.Between(0.5, 1.0)));
    }
}

} // namespace

Samples RenderPowerUpAward() {
    // A special candy awarded: a quick rising arpeggio (G5 C6 E6 G6 C7) in a bright triangle tone with a
    // bell an octave up, the last note held with a little vibrato, twinkles and an echo: a small "ta-da".
    Samples out(SampleCount(0.8), 0.0f);
    constexpr std::array<int, 5> run{79, 84, 88, 91, 96};
    for (std::size_t k = 0; k < run.size(); ++k) {
        const bool last = k + 1 == run.size();
        const double hz = NoteHz(run[k]);
        Samples note(SampleCount(last ? 0.75 : 0.3));
        Oscillator triangle;
        for (std::size_t i = 0; i < note.size(); ++i) {
            const double t = TimeOf(i);
            const double vibrato =
                last ? 1.0 + 0.008 * std::sin(TwoPi * 6.0 * t) * std::min(1.0, t / 0.15) : 1.0;
            note[i] =
                static_cast<float>(AttackDecay(t, 0.003, last ? 0.3 : 0.1)) * triangle.Triangle(hz * vibrato);
        }
        const std::size_t at = SampleCount(0.05 * static_cast<double>(k));
        MixInto(out, note, at, 0.4f);
        MixInto(out, Bell(2.0 * hz, 0.3, 0.1, 0.5), at, 0.15f);
    }
    Noise noise(121);
    Twinkle(out, noise, 10, 0.2, 0.6, 0.15);
    AddEcho(out, 0.12, 0.3, 0.3, 0.0);
    return out;
}

Samples RenderError() {
    // A refused swap: a short, soft, low "bzz-bzz" of two detuned square tones beating against each
    // other, muffled so that it says no without being harsh; the second buzz a little lower.
    Samples out(SampleCount(0.35));
    Oscillator first;
    Oscillator second;
    StateVariableFilter muffle;
    muffle.Set(1600.0, 0.7);
    struct Buzz {
        double start;
        double length;
        double hz;
    };
    constexpr std::array<Buzz, 2> buzzes{{{0.0, 0.13, 155.0}, {0.17, 0.16, 130.0}}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        double value = 0.0;
        for (const Buzz& buzz : buzzes) {
            const double local = t - buzz.start;
            if (local >= 0.0 && local < buzz.length) {
                const double envelope = AttackRelease(local, 0.008, buzz.length - 0.03, 0.03);
                value = envelope * (first.Square(buzz.hz) + second.Square(buzz.hz * 1.04));
            }
        }
        out[i] = muffle.Process(static_cast<float>(0.5 * value)).low;
    }
    return out;
}

Samples RenderCoinsPopButton() {
    // Coins spent on a purchase: "ka-ching", a click, then two bright metallic strikes (E7, then a higher
    // G7) of a coin's inharmonic partials, with a short shine of echo.
    Samples out(SampleCount(0.5), 0.0f);
    MixInto(out, NoiseBurst(131, 4000.0, 0.7, 0.0003, 0.003, 0.02), 0, 0.6f);
    MixInto(out, Bell(NoteHz(100), 0.4, 0.12, 1.0), 0, 0.5f);
    MixInto(out, Bell(NoteHz(103), 0.45, 0.18, 1.0), SampleCount(0.07), 0.6f);
    AddEcho(out, 0.09, 0.25, 0.25, 0.0);
    return out;
}

Samples RenderStarProgressBar() {
    // A star lights on the score bar: a clear FM chime on E6, a brighter fifth above (B6) just after, and
    // a sparkle of high ticks, in a small room.
    Samples out(SampleCount(0.7), 0.0f);
    MixInto(out, Chime(NoteHz(88), 0.7, 0.25, 3.5, 2.0), 0, 0.5f);
    MixInto(out, Chime(NoteHz(95), 0.6, 0.22, 3.5, 1.5), SampleCount(0.06), 0.4f);
    Noise noise(141);
    Twinkle(out, noise, 8, 0.05, 0.4, 0.12);
    AddReverb(out, 0.25, 0.05, 0.5, 0.3);
    return out;
}

Samples RenderReachedGoal() {
    // A goal met: a rising major arpeggio (C6 E6 G6) on marimba landing on a ringing C7 bell with the C
    // below, in reverb: a small fanfare.
    Samples out(SampleCount(1.0), 0.0f);
    constexpr std::array<int, 3> run{84, 88, 91};
    for (std::size_t k = 0; k < run.size(); ++k) {
        MixInto(out, Marimba(NoteHz(run[k]), 0.5, 0.2), SampleCount(0.08 * static_cast<double>(k)), 0.5f);
    }
    const std::size_t landing = SampleCount(0.24);
    MixInto(out, Bell(NoteHz(96), 0.75, 0.35, 0.7), landing, 0.6f);
    MixInto(out, Marimba(NoteHz(84), 0.7, 0.3), landing, 0.3f);
    AddReverb(out, 0.3, 0.05, 0.7, 0.3);
    return out;
}

Samples RenderComplimentText() {
    // A compliment ("Good!") appears: a cheerful slide whistle swooping up, then a bright major chord
    // (E6 G6 C7) struck together over a C6 marimba, sparkling in reverb.
    Samples out(SampleCount(0.9), 0.0f);
    Oscillator whistle;
    for (std::size_t i = 0; i < SampleCount(0.26); ++i) {
        const double t = TimeOf(i);
        const double rise = std::min(1.0, t / 0.22);
        const double smooth = rise * rise * (3.0 - 2.0 * rise);
        const double hz = 500.0 * std::pow(3.0, smooth) * (1.0 + 0.01 * std::sin(TwoPi * 6.0 * t));
        out[i] += static_cast<float>(0.45 * Hump(t, 0.15, 0.26)) * whistle.Sine(hz);
    }
    const std::size_t chordAt = SampleCount(0.2);
    constexpr std::array<int, 3> chord{88, 91, 96};
    for (const int note : chord) {
        MixInto(out, Chime(NoteHz(note), 0.65, 0.3, 2.0, 1.2), chordAt, 0.3f);
    }
    MixInto(out, Marimba(NoteHz(84), 0.6, 0.25), chordAt, 0.3f);
    AddReverb(out, 0.3, 0.05, 0.7, 0.3);
    return out;
}

} // namespace Lumora::Tools::SoundSynth
