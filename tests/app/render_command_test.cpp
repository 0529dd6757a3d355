// `lumora render` through the binary: the picture of a level or of a replay's moment, written as a PNG
// without a display, and every input it cannot use refused with a clear message.

#include "app/lumora_process.h"
#include "engine/temp_directory.h"
#include "platform/sdl/rgba_picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using Lumora::Engine::Testing::TempDirectory;
using Lumora::Platform::Sdl::RgbaPicture;
using Lumora::Testing::LumoraRun;
using Lumora::Testing::LumoraRunOptions;
using Lumora::Testing::RunLumora;
using testing::HasSubstr;

// The window's own drawing of Levels/3 with seed 7 once play has begun, kept by the renderer's tests.
const std::filesystem::path WindowPicture =
    std::filesystem::path(LUMORA_TEST_DIR) / ".." / "platform" / "sdl" / "golden" / "board_level3_seed7.png";
const std::filesystem::path ReplayFolder = std::filesystem::path(LUMORA_TEST_DIR) / "replays";
// Levels/1 with seed 7, then a first move that is accepted and settled by its fourth command.
const std::filesystem::path SpecialsReplay = ReplayFolder / "specials_combos_cascades.replay";

// Binary mode keeps a PNG's bytes as they are on platforms that translate line ends. A file that
// cannot be opened gives an empty string and no error, so the failure shows up in whatever decodes
// or compares the result.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Joins the exit status and both output streams into one failure message, so an assertion on the
// status alone still prints what the command complained about.
std::string Shown(const LumoraRun& run) {
    return "status " + std::to_string(run.status) + "\nout: " + run.out + "\nerr: " + run.err;
}

// No display, no SDL driver named: the command has to find its own way to draw.
LumoraRunOptions WithoutDisplay() {
    LumoraRunOptions options;
    options.environment = std::vector<std::string>{"LANG=C"};
    return options;
}

// Puts the subcommand in front, so a test lists only what follows `render`. The picture itself
// lands in the file named by `-o`, and the returned run holds just the status and the printed
// text.
LumoraRun Render(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"render"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunLumora(words, WithoutDisplay());
}

// Comparing decoded pictures rather than PNG bytes makes the tests depend on the pixels alone, not
// on how the file was compressed.
RgbaPicture ReadPicture(const std::filesystem::path& file) {
    return Lumora::Platform::Sdl::DecodePng(ReadAll(file));
}

// The share of the picture held by its commonest colour: a blank or one-colour picture is near 1.
double CommonestColourShare(const RgbaPicture& picture) {
    std::map<std::uint32_t, std::size_t> counts;
    std::size_t commonest = 0;
    // Four bytes make a pixel, and `i + 3 < size` admits whole pixels only. Written as an
    // addition, the bound also holds for an empty picture, where `size - 3` would wrap round to a
    // huge number.
    for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        // Packs the four channels into one map key with the first in the lowest byte: 1, 2, 3, 255
        // becomes 0xFF030201. The last channel is cast before its shift because 255 << 24 does not
        // fit in a signed 32-bit int.
        const std::uint32_t colour = picture.pixels[i] | picture.pixels[i + 1] << 8 |
                                     picture.pixels[i + 2] << 16 |
                                     static_cast<std::uint32_t>(picture.pixels[i + 3]) << 24;
        // The pre-increment returns the count with this pixel included, so the maximum is up to
        // date after each pixel and the map needs no second pass.
        commonest = std::max(commonest, ++counts[colour]);
    }
    // Dividing by `size / 4.0` gives the share in pixels: 3 of 4 alike is 0.75, which already
    // fails the tests' "less than 0.75". An empty picture counts as 1.0, so it fails the same
    // check instead of dividing zero by zero.
    return picture.pixels.empty() ? 1.0 : static_cast<double>(commonest) / (picture.pixels.size() / 4.0);
}

// Pixels whose colour differs by more than `tolerance` in some channel.
std::size_t DifferingPixels(const RgbaPicture& a, const RgbaPicture& b, int tolerance = 0) {
    std::size_t differing = 0;
    // Stops at the end of the shorter picture and does not count the surplus pixels of the longer
    // one, so a difference in size has to be checked separately by the caller.
    for (std::size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
        bool differs = false;
        // Compares the first three channels only; a pixel that differs in alpha alone is not
        // counted.
        for (std::size_t c = 0; c < 3; ++c) {
            // The tolerance is inclusive: with 8, channel values 100 and 108 count as equal and
            // 100 and 109 as different. Once a channel differs, the `||` keeps the pixel marked
            // whatever the remaining channels hold.
            differs = differs || std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > tolerance;
        }
        // A pixel adds one at most, however many of its channels differ, so the result can be held
        // against a share of the picture's pixels.
        differing += differs ? 1 : 0;
    }
    return differing;
}

// The end-to-end test of the command: a built-in level at the window's size, drawn the same way twice.
TEST(RenderCommandTest, ALevelIsDrawnAtTheWindowsSizeTheSameEveryTimeAndItsSeedShows) {
    TempDirectory scratch;
    const std::filesystem::path first = scratch / "first.png";
    const LumoraRun drawn = Render({"Levels/3", "--seed", "7", "-o", first.native()});
    // Fatal, because the steps below read the file that a failed run may not have written.
    ASSERT_EQ(drawn.status, 0) << Shown(drawn);
    EXPECT_THAT(drawn.out, HasSubstr("720 x 1280"));
    EXPECT_EQ(drawn.err, "") << "every picture the game names is in the art";
    const RgbaPicture picture = ReadPicture(first);
    EXPECT_EQ(picture.width, 720);
    EXPECT_EQ(picture.height, 1280);
    EXPECT_LT(CommonestColourShare(picture), 0.75) << "the board and HUD are drawn, not a plain background";
    // What the window draws at that moment, within the golden pictures' tolerance.
    const RgbaPicture window = ReadPicture(WindowPicture);
    ASSERT_EQ(window.width, 720) << WindowPicture;
    // The limit is half a percent of the picture: 720 x 1280 is 921600 pixels, and a 200th of that
    // is 4608. Small differences in drawing pass, while a missing or moved part of the board
    // should not.
    EXPECT_LT(DifferingPixels(picture, window, 8), 720u * 1280u / 200u)
        << "the window draws " << WindowPicture;

    const std::filesystem::path again = scratch / "again.png";
    // A second process writes to a second file, so the comparison below cannot be met by the first
    // run's picture still lying there. Unlike the golden picture, this one must match exactly,
    // with no tolerance.
    ASSERT_EQ(Render({"Levels/3", "--seed", "7", "-o", again.native()}).status, 0);
    EXPECT_TRUE(ReadPicture(again) == picture) << "the same level and seed draw the same pixels";

    const std::filesystem::path otherSeed = scratch / "other_seed.png";
    ASSERT_EQ(Render({"Levels/3", "--seed", "8", "-o", otherSeed.native()}).status, 0);
    // More than twice the 4608 pixels allowed against the golden picture, so a seed that was
    // ignored cannot pass as a drawing difference.
    EXPECT_GT(DifferingPixels(ReadPicture(otherSeed), picture), 10000u) << "another seed deals other candies";
}

// Asks for a screen wider than it is tall, the opposite of the default 720 x 1280. Checking the
// commonest colour as well as the size shows that the game is still drawn in that shape and not
// just a blank canvas of the right dimensions.
TEST(RenderCommandTest, TheSizeIsTheScreenTheGameIsLaidOutFor) {
    TempDirectory scratch;
    const std::filesystem::path file = scratch / "wide.png";
    const LumoraRun drawn = Render({"Levels/2", "--size", "600x400", "-o", file.native()});
    ASSERT_EQ(drawn.status, 0) << Shown(drawn);
    const RgbaPicture picture = ReadPicture(file);
    EXPECT_EQ(picture.width, 600);
    EXPECT_EQ(picture.height, 400);
    EXPECT_LT(CommonestColourShare(picture), 0.75);
}

TEST(RenderCommandTest, AReplayIsDrawnAtTheMomentAskedForWithItsOwnLevelAndSeed) {
    TempDirectory scratch;
    // Draws the replay after `k` commands into a file named after `k`, so the two moments do not
    // overwrite each other. The status is checked with EXPECT because gtest's fatal ASSERT macros
    // cannot be used in a function that returns a value.
    const auto at = [&](const std::string& k) {
        const std::filesystem::path file = scratch / ("at" + k + ".png");
        const LumoraRun drawn = Render({"--replay", SpecialsReplay.native(), "--at", k, "-o", file.native()});
        EXPECT_EQ(drawn.status, 0) << Shown(drawn);
        return ReadPicture(file);
    };
    const RgbaPicture start = at("0");
    const RgbaPicture afterMove = at("4");
    ASSERT_EQ(start.width, 720);
    EXPECT_GT(DifferingPixels(start, afterMove), 1000u) << "the first move changed the board";

    // Before any move the replay's moment is its level and seed as `render LEVEL` draws them.
    const std::filesystem::path level = scratch / "level.png";
    ASSERT_EQ(Render({"Levels/1", "--seed", "7", "-o", level.native()}).status, 0);
    EXPECT_TRUE(ReadPicture(level) == start);
    // The counterpart of the equality above: without it, a command that ignored `--at` and drew
    // the start each time would satisfy the comparison with the plain level.
    EXPECT_FALSE(ReadPicture(level) == afterMove);
}

TEST(RenderCommandTest, AReplayThatNoLongerPlaysAsRecordedIsNotDrawn) {
    TempDirectory scratch;
    std::istringstream in(ReadAll(SpecialsReplay));
    std::string edited;
    bool changed = false;
    // Rewrites the replay line by line and changes the first drag only. Other lines are copied as
    // their original text, and the header passes through untouched because it has no "command"
    // entry.
    for (std::string line; std::getline(in, line);) {
        Json entry = Json::parse(line);
        if (!changed && entry.contains("command") && entry["command"]["cmd"] == "drag") {
            // A drag that goes nowhere is not the recorded, accepted move.
            entry["command"]["to"] = entry["command"]["from"];
            line = entry.dump();
            changed = true;
        }
        edited += line + "\n";
    }
    // If no drag was found the replay would be unedited and would render normally, so the checks
    // below would fail for a misleading reason.
    ASSERT_TRUE(changed);
    const std::filesystem::path replay = scratch / "edited.replay";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command opens it.
    std::ofstream(replay) << edited;
    const std::filesystem::path file = scratch / "board.png";

    // Reaching moment 4 means playing commands 1 to 4, and the edited drag is command 3. The
    // divergence is therefore met on the way, and no picture of a wrongly played board may be
    // written.
    const LumoraRun drawn = Render({"--replay", replay.native(), "--at", "4", "-o", file.native()});
    EXPECT_EQ(drawn.status, 1) << Shown(drawn);
    EXPECT_THAT(drawn.err, HasSubstr("no longer plays as recorded"));
    EXPECT_THAT(drawn.err, HasSubstr("command 3"));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The moment before the edited move still plays as recorded.
    EXPECT_EQ(Render({"--replay", replay.native(), "--at", "2", "-o", file.native()}).status, 0);
}

TEST(RenderCommandTest, InputThatCannotBeUsedIsRefusedWithAClearMessage) {
    TempDirectory scratch;
    const std::string out = (scratch / "board.png").native();
    // The cut falls within the first 200 bytes, so the refusal is expected at the replay's first
    // line.
    std::ofstream(scratch / "cut.replay") << ReadAll(SpecialsReplay).substr(0, 200);
    // A directory with a picture's name: the path exists and ends in .png, but cannot be written
    // as a file.
    std::filesystem::create_directories(scratch / "folder.png");
    // One refused command line with the exit status and a piece of the message it must give.
    // Status 2 goes with arguments that are missing, malformed or contradict each other; status 1
    // goes with well-formed arguments whose level, replay, moment or output cannot be used.
    struct Case {
        const char* why;
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a built-in level that is not there", {"Levels/999", "-o", out}, 1, "Levels/999"},
        {"a level file that is not there",
         {(scratch / "none.json").native(), "-o", out},
         1,
         "cannot read level file"},
        {"a replay that is not there",
         {"--replay", (scratch / "none.replay").native(), "--at", "1", "-o", out},
         1,
         "cannot open"},
        {"a replay cut short",
         {"--replay", (scratch / "cut.replay").native(), "--at", "1", "-o", out},
         1,
         "line 1"},
        {"a moment beyond the replay's end",
         {"--replay", SpecialsReplay.native(), "--at", "43", "-o", out},
         1,
         "--at 43 is beyond the replay, which holds 42 commands"},
        {"an output in a folder that is not there",
         {"Levels/1", "-o", (scratch / "no" / "b.png").native()},
         1,
         "there is no folder"},
        {"an output that is a folder",
         {"Levels/1", "-o", (scratch / "folder.png").native()},
         1,
         "is a directory"},
        {"neither a level nor a replay", {"-o", out}, 2, "LEVEL"},
        {"no output", {"Levels/1"}, 2, "--output"},
        {"a level beside a replay",
         {"Levels/1", "--replay", SpecialsReplay.native(), "--at", "1", "-o", out},
         2,
         "excludes"},
        {"a seed beside a replay",
         {"--seed", "3", "--replay", SpecialsReplay.native(), "--at", "1", "-o", out},
         2,
         "excludes"},
        {"a moment without a replay", {"Levels/1", "--at", "1", "-o", out}, 2, "requires"},
        {"a size that is not WxH", {"Levels/1", "--size", "720by1280", "-o", out}, 2, "WIDTHxHEIGHT"},
        {"a size of nothing", {"Levels/1", "--size", "0x1280", "-o", out}, 2, "between 1 and 4096"},
        {"a size too big to hold", {"Levels/1", "--size", "5000x5000", "-o", out}, 2, "between 1 and 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const LumoraRun run = Render(c.arguments);
        EXPECT_EQ(run.status, c.status) << Shown(run);
        EXPECT_THAT(run.err, HasSubstr(c.message)) << Shown(run);
        // The cases share this output path, so it has to stay absent after each of them; a picture
        // written by one would also fail the ones that follow.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(RenderCommandTest, AnOutputThatCannotBeWrittenWholeKeepsItsOldContents) {
    TempDirectory scratch;
    const std::filesystem::path file = scratch / "board.png";
    std::ofstream(file) << "the picture drawn before";
    LumoraRunOptions options = WithoutDisplay();
    // Room for far less than a picture of the board.
    options.fileSizeLimit = 4096;
    // Calls the binary directly because `Render` has no way to pass the file size limit.
    const LumoraRun run = RunLumora({"render", "Levels/1", "-o", file.native()}, options);
    EXPECT_EQ(run.status, 1) << Shown(run);
    EXPECT_THAT(run.err, HasSubstr("cannot be written"));
    EXPECT_EQ(ReadAll(file), "the picture drawn before");
    // Looks at the whole folder rather than for a particular name, so a leftover is caught
    // whatever the command called its temporary file.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path())) {
        EXPECT_EQ(entry.path(), file) << "a temporary file is left behind";
    }
}

} // namespace
