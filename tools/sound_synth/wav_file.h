#pragma once

#include "sound_catalogue.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Lumora::Tools::SoundSynth {

// 16-bit PCM WAV bytes of `sound` at the synthesiser's sample rate.
std::vector<std::uint8_t> EncodeWav(const Sound& sound);

// Writes beside the target and renames over it, so a reader never sees half a file. Throws
// std::runtime_error naming the path when it cannot.
void WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace Lumora::Tools::SoundSynth
