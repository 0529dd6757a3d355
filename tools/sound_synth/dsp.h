#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The small toolbox every clip is built from: oscillators, envelopes, noise, filters and a little space.
// Everything is deterministic: the noise is our own generator, seeded per clip, so a build always makes
// the same bytes.
namespace Lumora::Tools::SoundSynth {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

// One channel of samples in [-1, 1].
using Samples = std::vector<float>;

std::size_t SampleCount(double seconds);
double TimeOf(std::size_t sample);
// Equal temperament, A4 = 69 = 440 Hz.
double NoteHz(double midiNote);
double DecibelsToGain(double decibels);

// xorshift64*: the same numbers on every compiler and standard library.
class Noise {
public:
    explicit Noise(std::uint64_t seed);
    double Uniform();                        // [0, 1)
    double Between(double low, double high); // [low, high)
    float White();                           // [-1, 1)

private:
    std::uint64_t state_;
};

// A phase accumulator; the frequency may change every sample, which is how the sweeps are made. Saw and
// square are band-limited with polyBLEP so high notes do not alias into harsh whistles.
class Oscillator {
public:
    explicit Oscillator(double startPhase = 0.0) : phase_(startPhase) {}
    float Sine(double hz);
    float Triangle(double hz);
    float Saw(double hz);
    float Square(double hz, double duty = 0.5);

private:
    double Advance(double hz);
    double phase_; // in cycles, [0, 1)
};

// Zero-delay-feedback state variable filter: low, band and high pass from one state, stable while the
// cutoff sweeps.
class StateVariableFilter {
public:
    struct Output {
        float low;
        float band;
        float high;
    };
    // `resonance` is Q: 0.707 is flat, higher rings.
    void Set(double cutoffHz, double resonance);
    Output Process(float input);

private:
    double g_ = 0.0;
    double k_ = 1.414;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

class OnePoleLowPass {
public:
    void Set(double cutoffHz);
    float Process(float input);

private:
    double coefficient_ = 1.0;
    double state_ = 0.0;
};

// A plucked string (Karplus-Strong): a burst of noise circulating through a damped delay line.
class PluckedString {
public:
    PluckedString(double hz, double brightness, Noise& noise);
    float Next();

private:
    std::vector<float> line_;
    std::size_t position_ = 0;
    float damping_;
};

// Envelopes take the time since the note began, in seconds.
// Linear attack, then exponential decay with time constant `decay`.
double AttackDecay(double t, double attack, double decay);
// Linear attack, hold at 1 until `release` starts, linear release to 0.
double AttackRelease(double t, double attack, double releaseStart, double release);
// A smooth hump from 0 up to 1 at `peak` and back to 0 at `length` (raised cosines).
double Hump(double t, double peak, double length);

// A delay with feedback and a darkening low-pass in the loop, as a room's echoes lose their highs.
class Echo {
public:
    Echo(double seconds, double feedback, double dampingHz);
    float Process(float input);

private:
    std::vector<float> line_;
    std::size_t position_ = 0;
    double feedback_;
    OnePoleLowPass damping_;
};

// A compact reverb: parallel damped combs into series all-passes. `spread` shifts the delay lengths so
// two instances give a wide stereo room.
class Reverb {
public:
    explicit Reverb(double roomSize = 0.8, double damping = 0.3, int spread = 0);
    float Process(float input);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t position = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t position = 0;
    };
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
    float feedback_;
    float damping_;
};

// Adds `source` into `target` from `offset` on, scaled by `gain`; `target` grows when needed. The
// source's last 20 ms fade out, so a note cut while it rings does not click.
void MixInto(Samples& target, const Samples& source, std::size_t offset, float gain = 1.0f);
// Passes the signal through a reverb and adds `wet` of it; the buffer grows by `tailSeconds`.
void AddReverb(Samples& samples, double wet, double tailSeconds, double roomSize = 0.8, double damping = 0.3);
// Feeds the signal through an echo and adds `wet` of it; the buffer grows by `tailSeconds`.
void AddEcho(Samples& samples, double seconds, double feedback, double wet, double tailSeconds,
             double dampingHz = 4000.0);
// A high-pass at ~20 Hz takes a DC offset away without touching what is heard.
void RemoveDc(Samples& samples);
// Takes away what offset a short clip still has as a slow hump spanning it: far below hearing, and zero
// at both ends so faded edges stay silent.
void RemoveMean(Samples& samples);
// Short raised-cosine fades so a clip never starts or stops with a click.
void FadeEdges(Samples& samples, double inSeconds, double outSeconds);
// Scales so the loudest sample reaches `peak` (a fraction of full scale).
void NormalizePeak(Samples& samples, double peak);
// A gentle saturation for a fuller impact; unity gain for small signals.
void SoftClip(Samples& samples, double drive);

double Peak(const Samples& samples);
double Rms(const Samples& samples);
double Mean(const Samples& samples);

} // namespace Lumora::Tools::SoundSynth
