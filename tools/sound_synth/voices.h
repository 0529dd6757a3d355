#pragma once

#include "dsp.h"

#include <cstdint>

// Struck and blown sounds that several clips and the music share. Each returns one note, starting at
// sample 0, unnormalised.
namespace Lumora::Tools::SoundSynth {

// A struck metal bar: a few inharmonic partials, the higher ones dying sooner.
Samples Bell(double hz, double seconds, double decay, double brightness = 1.0);
// A two-operator FM bell: bright at the strike, mellowing as the modulation fades.
Samples Chime(double hz, double seconds, double decay, double ratio = 3.5, double index = 2.5);
// A mallet on wood: a round fundamental with a short knock of its fourth partial.
Samples Marimba(double hz, double seconds, double decay);
// A sine whose pitch falls from `startHz` to `endHz`: kicks, thuds and booms.
Samples Thump(double startHz, double endHz, double pitchTime, double decay, double seconds);
// White noise through a band-pass at `centreHz`, shaped by an attack-decay envelope.
Samples NoiseBurst(std::uint64_t seed, double centreHz, double resonance, double attack, double decay,
                   double seconds);
// A sine whose pitch rises quickly from `startHz` towards `endHz`, as a bubble or a popped cork.
Samples Blip(double startHz, double endHz, double riseTime, double decay, double seconds);

struct GrainScatter {
    int count;
    double from;  // seconds
    double to;    // seconds
    double skew;  // above 1: crowded towards `from`, thinning out
    double lowHz; // band of the grains' centres
    double highHz;
    double shortestDecay; // seconds
    double longestDecay;
    double level;
};
// Adds short bursts of band-passed noise at random moments: grit, crackle, splinters, rain drops. The
// later a grain, the softer.
void ScatterGrains(Samples& out, Noise& noise, const GrainScatter& scatter);

} // namespace Lumora::Tools::SoundSynth
