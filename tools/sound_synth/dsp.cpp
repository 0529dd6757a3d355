/*
 * Generates and shapes sound as float samples at one fixed rate. Noise, oscillators, plucked
 * strings, filters, echo and reverb hold state and are called once per sample, so each voice needs
 * objects of its own and the order of calls matters. The envelopes are plain functions of time in
 * seconds that a render multiplies in. The buffer functions at the end work on a whole sound: they
 * mix, add tails, remove offset, fade and set the level. Randomness comes only from the given
 * seed, so the same calls give the same samples.
 */
#include "dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Lumora::Tools::SoundSynth {

// Rounds to the nearest sample, because a product such as 0.02 * 44100 may land a hair below 882
// and would lose a sample if truncated. Negative times count as zero, which keeps the unsigned
// result from wrapping.
std::size_t SampleCount(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * SampleRate));
}

double TimeOf(std::size_t sample) {
    return static_cast<double>(sample) / SampleRate;
}

// Twelve semitones double the frequency from note 69 at 440 Hz: note 81 gives 880 Hz. Fractional
// notes work too, as detuned pitches.
double NoteHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

double DecibelsToGain(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

// The multiplication spreads neighbouring seeds far apart. A state of zero must be avoided, since
// the shifts and XORs in Uniform would keep it at zero for good.
Noise::Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) {
        state_ = 0x2545F4914F6CDD1Dull;
    }
}

// An xorshift generator: the state advances by the three shifts alone, and the multiplication
// scrambles only the value handed out. Between and White each draw once from this same sequence,
// so an extra draw anywhere changes all the noise after it.
double Noise::Uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t value = state_ * 0x2545F4914F6CDD1Dull;
    // The top 53 bits make an exact double in [0, 1).
    return static_cast<double>(value >> 11) * (1.0 / 9007199254740992.0);
}

double Noise::Between(double low, double high) {
    return low + (high - low) * Uniform();
}

float Noise::White() {
    return static_cast<float>(2.0 * Uniform() - 1.0);
}

namespace {

// The polynomial correction that rounds off a saw's or square's jump over one sample.
double PolyBlep(double phase, double step) {
    // Just after the wrap the correction climbs from -1 to 0, and just before it from 0 to 1. A
    // saw therefore meets the jump at 0 from both sides instead of leaping from 1 to -1. With a
    // step of zero neither branch is taken, so nothing is divided by zero.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Cycles per sample, held below half a cycle. That also keeps the two corrected stretches in
// PolyBlep, at the start and end of the phase, from overlapping.
double Step(double hz) {
    return std::clamp(hz / SampleRate, 0.0, 0.49);
}

} // namespace

// Returns the phase from before the step and wraps the stored one into [0, 1). Because the phase
// accumulates, the frequency may change at every sample without a jump in the wave.
double Oscillator::Advance(double hz) {
    const double now = phase_;
    phase_ += Step(hz);
    phase_ -= std::floor(phase_);
    return now;
}

float Oscillator::Sine(double hz) {
    return static_cast<float>(std::sin(TwoPi * Advance(hz)));
}

// Runs from 1 at phase 0 down to -1 at phase 0.5 and back, so it starts at its crest, where Sine
// starts at zero.
float Oscillator::Triangle(double hz) {
    const double phase = Advance(hz);
    return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
}

float Oscillator::Saw(double hz) {
    const double step = Step(hz);
    const double phase = Advance(hz);
    return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, step));
}

float Oscillator::Square(double hz, double duty) {
    const double step = Step(hz);
    const double phase = Advance(hz);
    double value = phase < duty ? 1.0 : -1.0;
    value += PolyBlep(phase, step);
    // The falling edge lies at duty, so the phase is shifted to make that edge look like a wrap:
    // at a duty of 0.25, phase 0.25 becomes 0 and phase 0.2 becomes 0.95. The correction is
    // subtracted because this edge goes down.
    double shifted = phase + 1.0 - duty;
    shifted -= std::floor(shifted);
    value -= PolyBlep(shifted, step);
    return static_cast<float>(value);
}

// Only the coefficients change and the filter's memory stays, so the cutoff can be swept at every
// sample. The upper limit keeps the tangent away from half the sample rate, where it grows without
// bound.
void StateVariableFilter::Set(double cutoffHz, double resonance) {
    const double cutoff = std::clamp(cutoffHz, 10.0, 0.45 * SampleRate);
    g_ = std::tan(Pi * cutoff / SampleRate);
    k_ = 1.0 / std::max(resonance, 0.1);
}

// Solves both integrators of the filter for the current sample: v1 is the band-pass and v2 the
// low-pass output. The high-pass is what remains of the input after k_ * v1 and v2 are taken away.
// The two memories are updated last, since v1 and v2 both need their old values.
StateVariableFilter::Output StateVariableFilter::Process(float input) {
    const double a1 = 1.0 / (1.0 + g_ * (g_ + k_));
    const double a2 = g_ * a1;
    const double a3 = g_ * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(input - k_ * v1 - v2)};
}

// The clamped cutoff keeps the coefficient between 0 and 1, so the state moves towards the input
// without overshooting it.
void OnePoleLowPass::Set(double cutoffHz) {
    coefficient_ = 1.0 - std::exp(-TwoPi * std::clamp(cutoffHz, 1.0, 0.45 * SampleRate) / SampleRate);
}

float OnePoleLowPass::Process(float input) {
    state_ += coefficient_ * (input - state_);
    return static_cast<float>(state_);
}

// The line holds one period of the note: 220 Hz at 44100 samples a second gives 200 samples.
// Rounding to whole samples puts high notes slightly off pitch. At least two samples are needed
// for the average in Next, and hz must be above zero. Filling the line draws one noise value per
// sample from the caller's generator.
PluckedString::PluckedString(double hz, double brightness, Noise& noise)
    : line_(std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(SampleRate / hz)))),
      damping_(static_cast<float>(0.994 + 0.005 * brightness)) {
    // A darker burst gives a softer, rounder pluck.
    OnePoleLowPass tone;
    tone.Set(600.0 + 7000.0 * brightness);
    for (float& sample : line_) {
        sample = tone.Process(noise.White());
    }
}

// Each sample read is replaced by the damped average of itself and its neighbour, to be heard
// again one period later. Averaging wears down the high partials fastest, as on a real string, and
// the damping just below 1 lets the rest die away.
float PluckedString::Next() {
    const float out = line_[position_];
    const std::size_t next = (position_ + 1) % line_.size();
    line_[position_] = damping_ * 0.5f * (out + line_[next]);
    position_ = next;
    return out;
}

// A straight rise, then an exponential fall in which decay is the time to drop to about 0.37. It
// never quite reaches zero, so a buffer's end may cut a note that still rings. An attack of zero
// starts at full level without a division.
double AttackDecay(double t, double attack, double decay) {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

// The release scales the rise instead of replacing it, so a release that begins during the attack
// carries on from the level reached. With a release of 0.01 from 0.065, a finished attack is at
// half level at 0.07 and silent from 0.075.
double AttackRelease(double t, double attack, double releaseStart, double release) {
    if (t < 0.0) {
        return 0.0;
    }
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    if (t < releaseStart) {
        return rise;
    }
    return rise * std::max(0.0, 1.0 - (t - releaseStart) / release);
}

// Two half cosines, flat at both ends and at the top, so the swell has no corners. With a peak at
// 0.22 and a length of 0.62 it passes one half at 0.11 and again at 0.42.
double Hump(double t, double peak, double length) {
    if (t <= 0.0 || t >= length) {
        return 0.0;
    }
    if (t < peak) {
        return 0.5 - 0.5 * std::cos(Pi * t / peak);
    }
    return 0.5 + 0.5 * std::cos(Pi * (t - peak) / (length - peak));
}

Echo::Echo(double seconds, double feedback, double dampingHz)
    : line_(std::max<std::size_t>(1, SampleCount(seconds))), feedback_(feedback) {
    damping_.Set(dampingHz);
}

// The old sample is read before its slot is overwritten, which makes the delay exactly one line
// long. Each repeat passes the low-pass again and gets darker. Only the delayed sound is returned;
// AddEcho keeps the dry one.
float Echo::Process(float input) {
    const float delayed = line_[position_];
    line_[position_] = input + static_cast<float>(feedback_) * damping_.Process(delayed);
    position_ = (position_ + 1) % line_.size();
    return delayed;
}

// Feedback runs from 0.7 to 0.98 and so stays below 1, which lets the tail die out in any room.
// The spread lengthens every line equally, so reverbs with different spreads ring differently.
Reverb::Reverb(double roomSize, double damping, int spread)
    : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0))),
      damping_(static_cast<float>(0.4 * std::clamp(damping, 0.0, 1.0))) {
    // The classic mutually prime lengths, tuned for 44.1 kHz.
    constexpr std::array<int, 8> combLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr std::array<int, 4> allPassLengths{556, 441, 341, 225};
    for (const int length : combLengths) {
        combs_.push_back({std::vector<float>(static_cast<std::size_t>(length + spread)), 0, 0.0f});
    }
    for (const int length : allPassLengths) {
        allPasses_.push_back({std::vector<float>(static_cast<std::size_t>(length + spread)), 0});
    }
}

float Reverb::Process(float input) {
    const float feed = input * 0.015f;
    float out = 0.0f;
    for (Comb& comb : combs_) {
        const float delayed = comb.line[comb.position];
        // A low-pass inside the feedback loop: higher damping makes the treble of the tail fade
        // sooner than the bass.
        comb.store = delayed * (1.0f - damping_) + comb.store * damping_;
        comb.line[comb.position] = feed + comb.store * feedback_;
        comb.position = (comb.position + 1) % comb.line.size();
        out += delayed;
    }
    // The combs ran side by side and were summed; these run in series and smear the separate
    // echoes into a dense tail. The line is written before out is replaced because it needs the
    // incoming value.
    for (AllPass& pass : allPasses_) {
        const float delayed = pass.line[pass.position];
        pass.line[pass.position] = out + delayed * 0.5f;
        pass.position = (pass.position + 1) % pass.line.size();
        out = delayed - out;
    }
    return out * 3.0f;
}

// Grows the target when the source reaches past its end, so a late note can lengthen the sound.
// The fade takes at most half of the source, and a source of one sample or none gets no fade and
// no division by it.
void MixInto(Samples& target, const Samples& source, std::size_t offset, float gain) {
    if (target.size() < offset + source.size()) {
        target.resize(offset + source.size(), 0.0f);
    }
    // A note is cut where its buffer ends, often still ringing: the last moments fade so the cut never
    // clicks.
    const std::size_t fade = std::min(SampleCount(0.02), source.size() / 2);
    const std::size_t fadeFrom = source.size() - fade;
    for (std::size_t i = 0; i < source.size(); ++i) {
        float level = gain;
        if (i >= fadeFrom) {
            const double left = static_cast<double>(source.size() - i) / static_cast<double>(fade);
            level *= static_cast<float>(0.5 - 0.5 * std::cos(Pi * left));
        }
        target[offset + i] += level * source[i];
    }
}

// Silence is appended first to give the tail room to ring. One reverb runs through all the samples
// in order, so the buffer has to be a single channel, not interleaved stereo.
void AddReverb(Samples& samples, double wet, double tailSeconds, double roomSize, double damping) {
    samples.resize(samples.size() + SampleCount(tailSeconds), 0.0f);
    Reverb reverb(roomSize, damping);
    for (float& sample : samples) {
        sample += static_cast<float>(wet) * reverb.Process(sample);
    }
}

// With a feedback and wet level of 0.35, the first repeat comes at 0.35 of the dry sound and the
// second at no more than about 0.12. A tail of zero keeps the length, and repeats past the end are
// lost.
void AddEcho(Samples& samples, double seconds, double feedback, double wet, double tailSeconds,
             double dampingHz) {
    samples.resize(samples.size() + SampleCount(tailSeconds), 0.0f);
    Echo echo(seconds, feedback, dampingHz);
    for (float& sample : samples) {
        sample += static_cast<float>(wet) * echo.Process(sample);
    }
}

void RemoveDc(Samples& samples) {
    if (samples.empty()) {
        return;
    }
    double previousIn = 0.0;
    double previousOut = 0.0;
    constexpr double pole = 0.997; // about 20 Hz
    // A high-pass that passes changes and lets a constant level leak away. It keeps the unfiltered
    // sample in previousIn before overwriting it in place, since the next step needs the
    // difference between inputs.
    for (float& sample : samples) {
        const double out = sample - previousIn + pole * previousOut;
        previousIn = sample;
        previousOut = out;
        sample = static_cast<float>(out);
    }
}

void RemoveMean(Samples& samples) {
    if (samples.empty()) {
        return;
    }
    double sum = 0.0;
    double weight = 0.0;
    const double length = static_cast<double>(samples.size());
    std::vector<double> window(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double s = std::sin(Pi * (static_cast<double>(i) + 0.5) / length);
        window[i] = s * s;
        sum += samples[i];
        weight += window[i];
    }
    // Dividing by the window's weight makes the correction add up to exactly the sum to be
    // removed. Four samples with a mean of 0.01 sum to 0.04, the window weighs 2, and the offset
    // is 0.02. The window is almost zero at the ends, so faded edges stay near silence where a
    // flat subtraction would lift them into a click.
    const double offset = sum / weight;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(samples[i] - offset * window[i]);
    }
}

// The first and last samples are multiplied by zero when their fades are not empty. Fades longer
// than the sound are cut to its length, and where the two overlap both apply.
void FadeEdges(Samples& samples, double inSeconds, double outSeconds) {
    const std::size_t fadeIn = std::min(samples.size(), SampleCount(inSeconds));
    const std::size_t fadeOut = std::min(samples.size(), SampleCount(outSeconds));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(Pi * static_cast<double>(i) / fadeIn));
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        const std::size_t at = samples.size() - 1 - i;
        samples[at] *= static_cast<float>(0.5 - 0.5 * std::cos(Pi * static_cast<double>(i) / fadeOut));
    }
}

void NormalizePeak(Samples& samples, double peak) {
    const double loudest = Peak(samples);
    // Silence has no gain that could bring it to a peak, and dividing by it would give infinity,
    // so it stays as it is.
    if (loudest <= 0.0) {
        return;
    }
    const auto gain = static_cast<float>(peak / loudest);
    for (float& sample : samples) {
        sample *= gain;
    }
}

// Dividing by the drive again leaves quiet samples almost unchanged while loud ones level off
// below 1 / drive: at a drive of 1.8, a sample of 1.0 comes out near 0.53. The drive must not be
// zero.
void SoftClip(Samples& samples, double drive) {
    for (float& sample : samples) {
        sample = static_cast<float>(std::tanh(drive * sample) / drive);
    }
}

double Peak(const Samples& samples) {
    double loudest = 0.0;
    for (const float sample : samples) {
        loudest = std::max(loudest, static_cast<double>(std::abs(sample)));
    }
    return loudest;
}

double Rms(const Samples& samples) {
    if (samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double Mean(const Samples& samples) {
    if (samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const float sample : samples) {
        sum += sample;
    }
    return sum / static_cast<double>(samples.size());
}

} // namespace Lumora::Tools::SoundSynth
