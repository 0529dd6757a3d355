// The sounds the build wrote: read back from the files with a reader of our own (not the writer's), each
// checked for a sound header, its length, its levels and clean edges, and compared with a fresh render,
// so the files are the synthesiser's current output.

#include "dsp.h"
#include "sound_catalogue.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Lumora::Tools::SoundSynth {

// GoogleTest finds this by argument-dependent lookup, so it stands in the named namespace and not
// in the unnamed one below. A failing parameter is then reported by its recipe's name.
void PrintTo(const SoundRecipe& recipe, std::ostream* out) {
    *out << recipe.name;
}

namespace {

const std::filesystem::path SoundsDir = LUMORA_SOUNDS_DIR;

struct WavFile {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int format = 0;
    std::vector<std::int16_t> samples;
};

// Reads the whole file in one go. file_size throws when the path doesn't exist, so the fixture
// asserts that the file is there before calling this.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Builds a little-endian number of up to four bytes, starting from the last, most significant one:
// 44 AC 00 00 becomes 0xAC44, which is 44100. Reading past the end throws through at().
std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

// Walks the RIFF chunks as any player would; nullopt for anything that is not a whole PCM file.
std::optional<WavFile> ParseWav(const std::vector<std::uint8_t>& bytes) {
    auto tagAt = [&bytes](std::size_t at, std::string_view tag) {
        return bytes.size() >= at + 4 &&
               std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<long>(at));
    };
    // The tag at 8 is tested before the size is read, so at least 12 bytes are known to exist by
    // then. The RIFF size leaves out its own tag and size field, hence the 8 added before
    // comparing with the file's length.
    if (!tagAt(0, "RIFF") || !tagAt(8, "WAVE") || Le(bytes, 4, 4) + 8 != bytes.size()) {
        return std::nullopt;
    }
    WavFile wav;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Le(bytes, at + 4, 4);
        // A chunk that claims more bytes than are left means a truncated file. The check also
        // keeps the raw pointer reads of the data chunk below within the buffer.
        if (at + 8 + size > bytes.size()) {
            return std::nullopt;
        }
        // The fields sit at fixed offsets in the chunk body. The byte rate and block alignment, at
        // + 16 to at + 21, are skipped.
        if (tagAt(at, "fmt ")) {
            wav.format = static_cast<int>(Le(bytes, at + 8, 2));
            wav.channels = static_cast<int>(Le(bytes, at + 10, 2));
            wav.sampleRate = static_cast<int>(Le(bytes, at + 12, 4));
            wav.bitsPerSample = static_cast<int>(Le(bytes, at + 22, 2));
            haveFormat = true;
        } else if (tagAt(at, "data") && haveFormat && wav.bitsPerSample == 16) {
            // Samples are taken only once a format chunk has announced 16 bits. A data chunk that
            // comes earlier, or has another width, is stepped over, and the walk ends in nullopt.
            wav.samples.resize(size / 2);
            const std::uint8_t* data = bytes.data() + at + 8;
            for (std::size_t i = 0; i < wav.samples.size(); ++i) {
                // The low byte comes first, and the cast restores the sign: FF FF is 65535 as an
                // int and -1 as a sample.
                wav.samples[i] = static_cast<std::int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
            }
            return wav;
        }
        // RIFF pads chunks to an even length without counting the pad byte in the size: a chunk of
        // 5 bytes moves the walk on by 8 + 5 + 1 = 14.
        at += 8 + size + (size % 2);
    }
    return std::nullopt;
}

// Dividing by 32768 maps the lowest sample to exactly -1.0 and the highest, 32767, to just under
// 1.0.
double Level(std::int16_t sample) {
    return sample / 32768.0;
}

// Loads and parses the file of one recipe before each test. A failed ASSERT in SetUp makes
// GoogleTest skip the test body, which is why the bodies use parsed without checking it.
class BuiltSoundTest : public ::testing::TestWithParam<SoundRecipe> {
protected:
    void SetUp() override {
        const std::filesystem::path path = SoundsDir / (std::string(GetParam().name) + ".wav");
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        bytes = ReadBytes(path);
        parsed = ParseWav(bytes);
        ASSERT_TRUE(parsed.has_value()) << path << " is not a whole 16-bit WAV file";
    }
    std::vector<std::uint8_t> bytes;
    std::optional<WavFile> parsed;
};

TEST_P(BuiltSoundTest, IsAPcmFileOfItsLength) {
    const SoundRecipe& recipe = GetParam();
    EXPECT_EQ(parsed->format, 1);
    EXPECT_EQ(parsed->sampleRate, 44100);
    EXPECT_EQ(parsed->channels, recipe.channels);
    // The samples of all channels are interleaved in one vector, so the count is divided by the
    // channels before the rate. The tolerance below is one frame.
    const double seconds =
        static_cast<double>(parsed->samples.size()) / parsed->channels / parsed->sampleRate;
    EXPECT_NEAR(seconds, recipe.seconds, 1.0 / 44100);
    // The music has a range of its own, and one-shot sounds must be short. Any other loop is held
    // only to its recipe's length.
    if (recipe.name == MusicName) {
        EXPECT_GE(seconds, 20.0);
        EXPECT_LE(seconds, 40.0);
    } else if (!recipe.looping) {
        EXPECT_GE(seconds, 0.1) << "short, but long enough to be heard";
        EXPECT_LE(seconds, 1.5);
    }
}

TEST_P(BuiltSoundTest, IsLevelledWithoutClippingOrOffset) {
    const SoundRecipe& recipe = GetParam();
    double peak = 0.0;
    double sum = 0.0;
    double squares = 0.0;
    std::size_t atFullScale = 0;
    for (const std::int16_t sample : parsed->samples) {
        const double level = Level(sample);
        peak = std::max(peak, std::abs(level));
        sum += level;
        squares += level * level;
        // Both -32767 and -32768 count as full scale, since a clipped negative peak may be stored
        // as either.
        atFullScale += sample >= 32767 || sample <= -32767 ? 1 : 0;
    }
    const auto count = static_cast<double>(parsed->samples.size());
    EXPECT_EQ(atFullScale, 0u) << "no sample at full scale";
    EXPECT_LT(peak, 0.95);
    EXPECT_NEAR(peak, recipe.peak, 0.002) << "brought to its level in the mix";
    // Ten times the logarithm of the mean square equals twenty times that of the RMS. The limit of
    // -30 dB is an RMS of about 0.032.
    const double rmsDecibels = 10.0 * std::log10(squares / count);
    EXPECT_GT(rmsDecibels, -30.0) << "not a near-silent file";
    EXPECT_LT(std::abs(sum / count), 1e-4) << "no DC offset";
}

TEST_P(BuiltSoundTest, StartsAndEndsWithoutAClick) {
    const SoundRecipe& recipe = GetParam();
    const std::vector<std::int16_t>& samples = parsed->samples;
    const auto channels = static_cast<std::size_t>(parsed->channels);
    ASSERT_GT(samples.size(), 2 * channels);
    if (!recipe.looping) {
        for (std::size_t c = 0; c < channels; ++c) {
            EXPECT_LT(std::abs(Level(samples[c])), 0.01) << "starts from silence";
            EXPECT_LT(std::abs(Level(samples[samples.size() - channels + c])), 0.01) << "ends in silence";
        }
        return;
    }
    // A loop's seam is one more step of the waveform: no bigger than its steepest step inside.
    for (std::size_t c = 0; c < channels; ++c) {
        double steepest = 0.0;
        // Starts at the channel's second frame and steps by whole frames, so a sample is compared
        // only with its own channel: in stereo, channel 1 compares sample 3 with 1, then 5 with 3.
        for (std::size_t i = c + channels; i < samples.size(); i += channels) {
            steepest = std::max(steepest, std::abs(Level(samples[i]) - Level(samples[i - channels])));
        }
        const double seam = std::abs(Level(samples[c]) - Level(samples[samples.size() - channels + c]));
        EXPECT_LE(seam, steepest) << "channel " << c;
    }
}

TEST_P(BuiltSoundTest, IsWhatTheSynthesiserMakesNow) {
    // The comparison is byte for byte, so rendering has to be deterministic. EXPECT_TRUE keeps a
    // mismatch from printing two whole files.
    EXPECT_TRUE(bytes == EncodeWav(Make(GetParam())))
        << "the build regenerates the sounds when the recipes change";
}

// The recipe's name becomes part of the test's name, so it has to be unique and made of characters
// that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Catalogue, BuiltSoundTest, ::testing::ValuesIn(Catalogue()),
                         [](const ::testing::TestParamInfo<SoundRecipe>& info) {
                             return std::string(info.param.name);
                         });

TEST(BuiltMusicTest, EveryBarSoundsAndTheTwoChannelsDiffer) {
    const std::optional<WavFile> music = ParseWav(ReadBytes(SoundsDir / (std::string(MusicName) + ".wav")));
    ASSERT_TRUE(music.has_value());
    ASSERT_EQ(music->channels, 2);
    const std::size_t frames = music->samples.size() / 2;
    const std::size_t bar = 2 * 44100; // two seconds a bar at 120 beats a minute
    ASSERT_EQ(frames % bar, 0u) << "whole bars, so the loop keeps the beat";
    double difference = 0.0;
    for (std::size_t start = 0; start < frames; start += bar) {
        double squares = 0.0;
        for (std::size_t i = start; i < start + bar; ++i) {
            const double left = Level(music->samples[2 * i]);
            const double right = Level(music->samples[2 * i + 1]);
            squares += left * left + right * right;
            difference += std::abs(left - right);
        }
        // The squares of both channels were summed, hence twice the bar's frames in the mean.
        // Checking bar by bar catches a silent gap that an average over the whole piece would
        // hide.
        EXPECT_GT(10.0 * std::log10(squares / (2.0 * bar)), -24.0) << "bar " << start / bar + 1;
    }
    EXPECT_GT(difference / static_cast<double>(frames), 0.005) << "a stereo picture, not one channel twice";
}

TEST(SoundCatalogueTest, NamesAreUniqueAndTheManifestListsThemAll) {
    std::vector<std::string> names;
    for (const SoundRecipe& recipe : Catalogue()) {
        names.emplace_back(recipe.name);
    }
    // Sorting puts equal names side by side for adjacent_find. It works on a copy because the
    // manifest is compared with the names in catalogue order.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());

    // A manifest that can't be opened yields no lines, so the comparison below fails for any
    // catalogue that isn't empty.
    std::ifstream manifest(SoundsDir / "sounds.txt");
    std::vector<std::string> listed;
    for (std::string line; std::getline(manifest, line);) {
        listed.push_back(line);
    }
    EXPECT_EQ(listed, names);
}

// One render is all zeros and the other has 101 samples for two channels, which leaves half a
// frame. Make has to throw a logic_error with the recipe's name in its message. ADD_FAILURE
// doesn't end the test, so the second recipe is tried even if the first gets through.
TEST(SoundCatalogueTest, ARenderThatIsSilentOrSplitsAFrameIsRefusedByName) {
    const SoundRecipe silent{"Silent", 0.2, 1, false, 0.5, [] { return std::vector<float>(100, 0.0f); }};
    const SoundRecipe torn{"Torn", 0.2, 2, false, 0.5, [] { return std::vector<float>(101, 0.1f); }};
    for (const SoundRecipe& recipe : {silent, torn}) {
        try {
            (void)Make(recipe);
            ADD_FAILURE() << recipe.name << " was made";
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string(error.what()).find(recipe.name), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace Lumora::Tools::SoundSynth
