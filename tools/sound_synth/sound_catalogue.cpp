/*
 * Turns a recipe from the table into a finished Sound. Make calls the recipe's render function,
 * splits the interleaved result into channels, passes each through FinishChannel for length,
 * offset and edges, then scales them together and interleaves them again. The gain comes last
 * because trimming, fading and shifting can all move the highest sample.
 */
#include "sound_catalogue.h"

#include "clip_renders.h"
#include "dsp.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Lumora::Tools::SoundSynth {

// Casting before the divisions keeps the result from truncating to whole seconds.
double Sound::Seconds() const {
    return static_cast<double>(samples.size()) / channels / SampleRate;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. Rows follow the field order of SoundRecipe.
const std::vector<SoundRecipe>& Catalogue() {
    // Peaks leave headroom for several sounds at once; the frequent ones (a match, a landing) sit lower.
    static const std::vector<SoundRecipe> catalogue{
        {"CandyMatch", 0.25, 1, false, 0.7, RenderCandyMatch},
        {"LineVerticalHorizontal", 0.7, 1, false, 0.8, RenderLineVerticalHorizontal},
        {"CandyWrap", 0.8, 1, false, 0.85, RenderCandyWrap},
        {"ColorBomb", 1.3, 1, false, 0.89, RenderColorBomb},
        {"CandyFalling", 0.2, 1, false, 0.45, RenderCandyFalling},
        {"Collectable", 0.65, 1, false, 0.65, RenderCollectable},
        {"Sand", 0.4, 1, false, 0.7, RenderSand},
        {"WoodenCrate", 0.45, 1, false, 0.7, RenderWoodenCrate},
        {"Honey", 0.5, 1, false, 0.6, RenderHoney},
        {"Ice", 0.55, 1, false, 0.7, RenderIce},
        {"Jelly", 0.45, 1, false, 0.7, RenderJelly},
        {"SandExpand", 0.5, 1, false, 0.55, RenderSandExpand},
        {"WaterExpand", 0.6, 1, false, 0.6, RenderWaterExpand},
        {"PowerUpAward", 0.85, 1, false, 0.75, RenderPowerUpAward},
        {"Error", 0.35, 1, false, 0.5, RenderError},
        {"CoinsPopButton", 0.55, 1, false, 0.75, RenderCoinsPopButton},
        {"StarProgressBar", 0.75, 1, false, 0.75, RenderStarProgressBar},
        {"ReachedGoal", 1.05, 1, false, 0.8, RenderReachedGoal},
        {"ComplimentText", 0.95, 1, false, 0.75, RenderComplimentText},
        {"Rain", 4.0, 1, true, 0.5, RenderRain},
        {MusicName, 32.0, 2, true, 0.89, RenderMusic},
    };
    return catalogue;
}

namespace {

// Both paths leave the channel exactly SampleCount(recipe.seconds) long, which Make relies on when
// it interleaves.
void FinishChannel(Samples& channel, const SoundRecipe& recipe) {
    const std::size_t length = SampleCount(recipe.seconds);
    if (recipe.looping) {
        // A loop's render has to supply the full length itself: zeros added here would be heard as
        // a gap at the seam.
        channel.resize(length, 0.0f);
        // A loop has no edges to fade; a constant shift keeps its seam continuous.
        const auto offset = static_cast<float>(Mean(channel));
        for (float& sample : channel) {
            sample -= offset;
        }
        return;
    }
    // The fade goes where the sound stops, whether the recipe cuts it or the render ended sooner.
    channel.resize(std::min(length, channel.size()));
    RemoveDc(channel);
    FadeEdges(channel, 0.002, 0.06);
    channel.resize(length, 0.0f);
    RemoveMean(channel);
}

} // namespace

Sound Make(const SoundRecipe& recipe) {
    const Samples rendered = recipe.render();
    const auto channels = static_cast<std::size_t>(recipe.channels);
    // Zero is tested first because a remainder by zero is undefined. Five samples in stereo leave
    // 1 over and are refused.
    if (channels == 0 || rendered.size() % channels != 0) {
        throw std::logic_error("The render of " + std::string(recipe.name) + " does not fill whole frames");
    }
    std::vector<Samples> split(channels);
    for (std::size_t c = 0; c < channels; ++c) {
        for (std::size_t i = c; i < rendered.size(); i += channels) {
            split[c].push_back(rendered[i]);
        }
        FinishChannel(split[c], recipe);
    }
    double loudest = 0.0;
    for (const Samples& channel : split) {
        loudest = std::max(loudest, Peak(channel));
    }
    if (loudest <= 0.0) {
        throw std::logic_error("The render of " + std::string(recipe.name) + " is silent");
    }
    // One gain for every channel keeps the stereo picture.
    const auto gain = static_cast<float>(recipe.peak / loudest);
    Sound sound;
    sound.channels = recipe.channels;
    const std::size_t frames = split[0].size();
    sound.samples.resize(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < channels; ++c) {
            sound.samples[i * channels + c] = gain * split[c][i];
        }
    }
    return sound;
}

} // namespace Lumora::Tools::SoundSynth
