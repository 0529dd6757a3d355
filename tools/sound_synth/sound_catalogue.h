#pragma once

#include <string_view>
#include <vector>

// Every sound the game plays, by the name the game plays it under, and how it is made. The build writes
// each as "<name>.wav" into the sound directory.
namespace Lumora::Tools::SoundSynth {

// The background music's name; the window's audio looks for "Music.wav".
inline constexpr std::string_view MusicName = "Music";

struct Sound {
    int channels = 1;
    // Interleaved when stereo, in [-1, 1].
    std::vector<float> samples;

    double Seconds() const;
};

struct SoundRecipe {
    std::string_view name;
    // The exact length of the finished sound.
    double seconds;
    int channels;
    // Made to repeat without a seam: its end runs on into its start.
    bool looping;
    // The highest sample of the finished sound, as a fraction of full scale: how loud it sits in the
    // mix, since a frequent sound (a landing tile) must not tire the ear.
    double peak;
    std::vector<float> (*render)();
};

const std::vector<SoundRecipe>& Catalogue();

// Renders a recipe and finishes it: cut or padded to its length, DC removed, edges faded (a loop is
// left whole at its seam), brought to its peak.
Sound Make(const SoundRecipe& recipe);

} // namespace Lumora::Tools::SoundSynth
