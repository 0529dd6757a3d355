/*
 * Builds a WAV image in memory and puts bytes on disk, as two independent steps: EncodeWav writes
 * a 44-byte header followed by the samples, and WriteFileAtomically stores whatever bytes it is
 * given.
 */
#include "wav_file.h"

#include "dsp.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace Lumora::Tools::SoundSynth {

namespace {

// Low byte first, as WAV requires, whatever the host's byte order: 0x1234 becomes 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (const char letter : tag) {
        out.push_back(static_cast<std::uint8_t>(letter));
    }
}

} // namespace

std::vector<std::uint8_t> EncodeWav(const Sound& sound) {
    constexpr std::uint32_t bytesPerSample = 2;
    const auto channels = static_cast<std::uint32_t>(sound.channels);
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * bytesPerSample);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channels);
    Put32(out, SampleRate);
    Put32(out, SampleRate * channels * bytesPerSample);
    Put16(out, channels * bytesPerSample);
    Put16(out, 8 * bytesPerSample);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (const float sample : sound.samples) {
        // Clamping first keeps the result within 16 bits: 1 gives 32767, -1 gives -32767, and 0.5
        // rounds to 16384.
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        // Passing through uint16_t stops the sign from spreading into the upper bits: -1 becomes
        // 0xFFFF.
        Put16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))));
    }
    return out;
}

void WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path temporary = path;
    // Appending to the full name keeps the temporary in the target's directory, so the rename need
    // not cross file systems.
    temporary += ".partial";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the check has to come after it to catch a
        // failure there.
        file.close();
        if (!file) {
            throw std::runtime_error("Could not write " + temporary.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        throw std::runtime_error("Could not move " + temporary.string() + " to " + path.string() + ": " +
                                 error.message());
    }
}

} // namespace Lumora::Tools::SoundSynth
