// Makes every sound of the game into a directory: `lumora_sound_synth [--report] DIR`. The build runs it
// whenever the synthesiser changes; --report prints each sound's length and levels for a check by eye.
#include "dsp.h"
#include "sound_catalogue.h"
#include "wav_file.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using namespace Lumora::Tools::SoundSynth;

double Decibels(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -999.0;
}

int Run(const std::filesystem::path& directory, bool report) {
    std::filesystem::create_directories(directory);
    std::string manifest;
    for (const SoundRecipe& recipe : Catalogue()) {
        const Sound sound = Make(recipe);
        WriteFileAtomically(directory / (std::string(recipe.name) + ".wav"), EncodeWav(sound));
        manifest += std::string(recipe.name) + "\n";
        if (report) {
            std::printf("%-24s %6.3f s  %d ch  peak %6.1f dBFS  rms %6.1f dBFS  mean %+.5f\n",
                        std::string(recipe.name).c_str(), sound.Seconds(), sound.channels,
                        Decibels(Peak(sound.samples)), Decibels(Rms(sound.samples)), Mean(sound.samples));
        }
    }
    // Written last: the build takes it as the sign that every sound is there.
    WriteFileAtomically(directory / "sounds.txt", {manifest.begin(), manifest.end()});
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool report = false;
    std::filesystem::path directory;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--report") {
            report = true;
        } else if (directory.empty() && !argument.starts_with("-")) {
            directory = argument;
        } else {
            std::fprintf(stderr, "lumora_sound_synth: unexpected argument '%s'\n", argv[i]);
            return 2;
        }
    }
    if (directory.empty()) {
        std::fprintf(stderr, "usage: lumora_sound_synth [--report] DIRECTORY\n");
        return 2;
    }
    try {
        return Run(directory, report);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumora_sound_synth: %s\n", error.what());
        return 1;
    }
}
