/*
 * Draws the board and HUD at one moment of a game into a PNG file. AddRenderCommand binds the
 * command line to a RenderOptions and refuses combinations that do not go together; RunRender then
 * works from those options alone. One ScenarioRunner carries the game to its moment, either by
 * loading a level or by playing the first commands of a replay, and the picture is taken from that
 * runner's run. The helpers that can fail answer an empty string for success and otherwise the
 * reason, which RunRender prints before it returns 1.
 */
#include "app/render_command.h"

#include "app/replay/replay_player.h"
#include "app/scenario/scenario_runner.h"
#include "engine/atomic_file.h"
#include "engine/json_limits.h"
#include "engine/runtime.h"
#include "platform/sdl/offscreen_drawing.h"
#include "platform/sdl/rgba_picture.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace Lumora::App {

using Json = nlohmann::json;

namespace {

// A picture of a phone screen at four times the window's size is still a few tens of megabytes.
constexpr int MaxPictureSide = 4096;

std::filesystem::path ArtDirectory() {
    return std::filesystem::path(LUMORA_RESOURCES_DIR) / "art";
}

// "WxH" into the two numbers, or why not.
std::string ReadSize(const std::string& text, int& width, int& height) {
    const std::size_t cross = text.find('x');
    // The whole text must be digits: from_chars stops at the first character it cannot use, so
    // "720px" ends early and is refused, and a number too large for an int comes back as an error.
    // A minus sign is read, which leaves -5 to the range check below.
    const auto number = [](std::string_view digits, int& value) {
        const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return problem == std::errc() && end == digits.data() + digits.size() && !digits.empty();
    };
    const std::string_view whole(text);
    // The missing 'x' is tested first because cross + 1 would otherwise wrap round to 0.
    // "720x1280" splits at index 3 into "720" and "1280"; a second 'x' stays in the right half and
    // makes it fail.
    if (cross == std::string::npos || !number(whole.substr(0, cross), width) ||
        !number(whole.substr(cross + 1), height)) {
        return fmt::format("--size must be WIDTHxHEIGHT in pixels, like 720x1280, not {}",
                           Engine::QuoteForMessage(text));
    }
    // Both numbers are already stored in the caller's variables here, so after a non-empty answer
    // their values must not be used.
    if (width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide) {
        return fmt::format("--size {} x {}: each side must be between 1 and {} pixels", width, height,
                           MaxPictureSide);
    }
    return {};
}

// An output that cannot be written is said before any game is played.
std::string OutputProblem(const std::filesystem::path& output) {
    // The overloads that take an error code do not throw; a path that cannot be examined simply
    // counts as no directory.
    std::error_code error;
    if (std::filesystem::is_directory(output, error)) {
        return fmt::format("the output {} is a directory", Engine::QuoteForMessage(output.string()));
    }
    // A bare name such as "board.png" has an empty parent path, which stands for the current
    // folder.
    const std::filesystem::path folder = output.parent_path().empty() ? "." : output.parent_path();
    if (!std::filesystem::is_directory(folder, error)) {
        return fmt::format("the output {} cannot be written: there is no folder {}",
                           Engine::QuoteForMessage(output.string()),
                           Engine::QuoteForMessage(folder.string()));
    }
    return {};
}

// Gives the runner's own reason where the answer has one as a string, so that a failed command
// always has something to print.
std::string ErrorOf(const Json& answer) {
    const auto error = answer.find("error");
    return error != answer.end() && error->is_string() ? error->get<std::string>() : "no reason given";
}

// The level loaded, play begun and the board at rest, as a person first sees it. Empty, or why not.
std::string StartAndSettle(ScenarioRunner& runner, std::ostream& err) {
    const Json started = runner.Handle({{"cmd", "start"}});
    if (!started.value("ok", false)) {
        return "play does not begin: " + ErrorOf(started);
    }
    const Json settled = runner.Handle({{"cmd", "settle"}});
    // A board still moving is only a warning: the empty answer below lets the picture be drawn all
    // the same.
    if (!settled.value("settled", false)) {
        err << "lumora render: the board is not at rest after 600 simulated seconds; drawing it as it is\n";
    }
    return {};
}

// Loads the level named in the options and brings it to rest. Failures of the load itself are
// prefixed with the level's name, those of starting play are passed on as StartAndSettle words
// them.
std::string PlayLevel(const RenderOptions& options, ScenarioRunner& runner, std::ostream& err) {
    // The outer list holds only pairs that begin with a string, so it becomes a JSON object, while
    // the two numbers of "screen" become an array such as [720,1280].
    Json load = {{"cmd", "load"}, {"level", options.level}, {"screen", {options.width, options.height}}};
    // Without a seed the field is left out rather than sent as a value, which leaves the default
    // to the "load" command.
    if (options.seed) {
        load["seed"] = *options.seed;
    }
    const Json loaded = runner.Handle(load);
    if (!loaded.value("ok", false)) {
        return fmt::format("{}: {}", options.level, ErrorOf(loaded));
    }
    return StartAndSettle(runner, err);
}

// The replay read whole, or why it cannot be had.
std::string ReadReplayFile(const std::string& file, Replay& replay) {
    std::error_code error;
    // Asked before opening, because on some systems a directory opens as a stream and only fails
    // once it is read.
    if (std::filesystem::is_directory(file, error)) {
        return fmt::format("{}: {} is a directory, not a replay", file, Engine::QuoteForMessage(file));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return fmt::format("{}: cannot open {}", file, Engine::QuoteForMessage(file));
    }
    try {
        replay = ReadReplay(in);
    } catch (const ReplayFileError& problem) {
        return fmt::format("{}: {}", file, problem.what());
    }
    return {};
}

// The object check has to come before value(), which throws on any other kind of JSON. An entry
// kept as plain text has no command and is never a load.
bool IsLoad(const ReplayEntry& entry) {
    return entry.command && entry.command->is_object() && entry.command->value("cmd", Json()) == "load";
}

// Plays the replay up to the chosen moment in the given runner and leaves the game there for
// drawing. The moment is a count of commands, not an index: with 5 entries, 0 to 5 are valid and 6
// is refused.
std::string PlayReplayMoment(const RenderOptions& options, ScenarioRunner& runner, std::ostream& err) {
    Replay replay;
    if (std::string problem = ReadReplayFile(options.replay, replay); !problem.empty()) {
        return problem;
    }
    const std::size_t at = options.at.value_or(replay.entries.size());
    if (at > replay.entries.size()) {
        return fmt::format("{}: --at {} is beyond the replay, which holds {} commands", options.replay, at,
                           replay.entries.size());
    }
    // The game is laid out for the picture's screen from its load on, as a window of that size has it;
    // the board's play does not depend on the screen, which the check against the recording shows.
    std::size_t firstLoad = replay.entries.size();
    // Every load gets the picture's screen, not just the first, since a later load starts another
    // game that may be the one drawn. Only the copy read from the file is changed.
    for (std::size_t i = 0; i < replay.entries.size(); ++i) {
        if (IsLoad(replay.entries[i])) {
            (*replay.entries[i].command)["screen"] = {options.width, options.height};
            firstLoad = std::min(firstLoad, i);
        }
    }
    // The starting value, one past the last index, still stands when no entry was a load.
    if (firstLoad == replay.entries.size()) {
        return fmt::format("{}: the replay loads no level, so it has no board to draw", options.replay);
    }
    // Before its first load a replay has no board: the picture is then the level of that load as
    // `lumora render` draws a level, at rest once play has begun.
    const bool beforeAnyLoad = at <= firstLoad;
    // A load at index 2 is played only from a count of 3 on. With a count of 0, 1 or 2 the runner
    // is therefore given 2 + 1 = 3 commands, so that the load is the last one played.
    const ReplayReport report = PlayReplayInto(runner, replay, beforeAnyLoad ? firstLoad + 1 : at);
    // A game that has drifted from its recording would give a picture of some other moment, so the
    // differences are reported instead of drawing.
    if (!report.matched) {
        std::string text = fmt::format("{}: the replay no longer plays as recorded, so its moment cannot be "
                                       "drawn",
                                       options.replay);
        for (const std::string& line : report.lines) {
            text += "\n" + options.replay + ": " + line;
        }
        return text;
    }
    // Starting and settling are extra commands that the recording does not hold, so they come only
    // after the comparison is done.
    if (beforeAnyLoad) {
        if (std::string problem = StartAndSettle(runner, err); !problem.empty()) {
            return options.replay + ": " + problem;
        }
    }
    return {};
}

} // namespace

// Adds the subcommand and ties its options to the given RenderOptions by reference, so that object
// must stay alive until the command line has been parsed.
CLI::App& AddRenderCommand(CLI::App& app, RenderOptions& options) {
    CLI::App& render = *app.add_subcommand(
        "render", "Draw the board and HUD as the window does, to a PNG file, without a display");
    CLI::Option* level = render.add_option(
        "level", options.level,
        "The level, as a scenario \"load\" takes it: \"Levels/N\" (a built-in level) or a level file; "
        "left out with --replay");
    CLI::Option* seed =
        render.add_option("--seed", options.seed, "Seed of the game (default 1, as a scenario \"load\" has)");
    CLI::Option* replay = render.add_option(
        "--replay", options.replay,
        "Draw a moment of this replay (from `lumora script --record`); the level and seed are the replay's");
    CLI::Option* at = render.add_option(
        "--at", options.at,
        "With --replay: the commands played before drawing, as they stand after the K-th; 0, or any K "
        "before the replay's first load, draws that load's level at rest once play has begun");
    render
        .add_option_function<std::string>(
            "--size",
            [&options](const std::string& text) {
                if (std::string problem = ReadSize(text, options.width, options.height); !problem.empty()) {
                    // Thrown while parsing, so a bad size is reported as a command line error
                    // before RunRender is reached.
                    throw CLI::ValidationError(problem);
                }
            },
            "Picture size WIDTHxHEIGHT in pixels, the window's screen (default 720x1280)")
        ->type_name("WxH");
    render.add_option("-o,--output", options.output, "The PNG file to write")->required();
    // The two needs() calls make --replay and --at valid only together; the excludes() calls keep
    // a level or a seed from being given beside a replay, which brings its own.
    replay->needs(at);
    at->needs(replay);
    replay->excludes(level);
    replay->excludes(seed);
    // Runs once the subcommand has been parsed. No single option can be marked required, as either
    // the level or the replay will do, so the case of neither is caught here.
    render.callback([level, replay] {
        if (level->count() == 0 && replay->count() == 0) {
            throw CLI::RequiredError("a LEVEL (or --replay FILE --at K)");
        }
    });
    return render;
}

// The order matters: the output is checked before the possibly long play, and the file is touched
// only once a finished picture exists.
int RunRender(const RenderOptions& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path output = options.output;
    if (std::string problem = OutputProblem(output); !problem.empty()) {
        err << "lumora render: " << problem << '\n';
        return 1;
    }
    ScenarioRunner runner;
    const std::string problem =
        options.replay.empty() ? PlayLevel(options, runner, err) : PlayReplayMoment(options, runner, err);
    if (!problem.empty()) {
        err << "lumora render: " << problem << '\n';
        return 1;
    }
    // The run belongs to the game in the runner, which therefore has to stay in scope until the
    // drawing is done.
    Engine::Runtime* run = runner.GameRun();
    if (run == nullptr) {
        err << "lumora render: no level is loaded at that moment, so there is no board to draw\n";
        return 1;
    }
    try {
        const Platform::Sdl::OffscreenDrawing drawing = Platform::Sdl::DrawOffscreen(*run, ArtDirectory());
        // Missing art does not fail the command: each name is reported and the status can still be
        // 0.
        for (const std::string& name : drawing.missingPictures) {
            err << "lumora render: the art lacks the picture " << Engine::QuoteForMessage(name)
                << "; a stand-in is drawn\n";
        }
        // The picture is encoded before the replacing function is entered, so an encoding failure
        // leaves an existing output file as it was.
        Engine::ReplaceFileAtomically(output, Platform::Sdl::EncodePng(drawing.picture));
        out << fmt::format("{}: {} x {} pixels\n", output.string(), drawing.picture.width,
                           drawing.picture.height);
    } catch (const Platform::Sdl::OffscreenError& error) {
        err << "lumora render: " << error.what() << '\n';
        return 1;
    } catch (const Platform::Sdl::PngError& error) {
        err << "lumora render: " << error.what() << '\n';
        return 1;
    } catch (const Engine::AtomicFileError& error) {
        err << "lumora render: the output " << Engine::QuoteForMessage(output.string())
            << " cannot be written: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace Lumora::App
