/*
 * Opens what the windowed game needs, one thing after another, and then lets the window loop drive
 * a PlayCourse through hooks. A failure to open the data directory, trace or window prints a
 * message and returns 1 before a game starts. Events and captured log lines meet in the feed,
 * whose sink writes the trace file if there is one. The order of the locals in RunPlay matters:
 * they are destroyed in reverse, so the course ends its last game while the feed, the trace and
 * the window still exist.
 */
#include "app/play_command.h"

#include "app/crash_reporting.h"
#include "app/game_event_feed.h"
#include "app/play_course.h"
#include "app/trace_file.h"
#include "core/sound_manager.h"
#include "engine/crash_reporter.h"
#include "engine/file_key_value_store.h"
#include "engine/json_limits.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "game/scenes/board_session.h"
#include "game/scenes/scene_buttons.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_loop.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

namespace Lumora::App {

namespace {

std::filesystem::path ResourcesDirectory() {
    return LUMORA_RESOURCES_DIR;
}

// The settings of the data directory, or null after saying why they cannot be had.
std::shared_ptr<Engine::KeyValueStore> OpenSettings(const std::filesystem::path& directory) {
    try {
        // An existing directory is left as it is, so the first start and later ones take the same
        // path.
        std::filesystem::create_directories(directory);
        return std::make_shared<Engine::FileKeyValueStore>(Engine::SettingsFileIn(directory));
    } catch (const Engine::FileStoreInUseError&) {
        std::cerr << "lumora play: the data directory " << Engine::QuoteForMessage(directory.string())
                  << " is in use by another process; end it or give another --data-dir\n";
    } catch (const std::exception& error) {
        std::cerr << "lumora play: the data directory " << Engine::QuoteForMessage(directory.string())
                  << " cannot be used: " << error.what() << '\n';
    }
    return nullptr;
}

} // namespace

CLI::App& AddPlayCommand(CLI::App& app, PlayOptions& options) {
    CLI::App& play = *app.add_subcommand("play", "Play the built-in levels in a window, one after another");
    play.add_option("--level", options.level, "Built-in level of the first game (default: the next one)")
        ->check(CLI::Range(1, 9999));
    play.add_option("--data-dir", options.dataDirectory,
                    "Folder of the player's progress (default: the per-user data directory)");
    play.add_option("--seed", options.seed, "Seed of the first game; each next game takes the next number");
    play.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    play.add_option("--trace", options.trace, "Write the game's events to FILE as JSON lines while playing");
    return play;
}

int RunPlay(const PlayOptions& options) {
    // The option's range check lets through 1 to 9999; whether such a level is built in is tested
    // here, before the data directory is touched.
    if (options.level && !PlayCourse::HasLevel(*options.level)) {
        std::cerr << "lumora play: there is no built-in level " << *options.level << '\n';
        return 1;
    }
    std::filesystem::path dataDirectory = options.dataDirectory;
    if (dataDirectory.empty()) {
        // The default is asked for only when no directory was given, so a failure to find one does
        // not stop a player who uses --data-dir.
        try {
            dataDirectory = Engine::DefaultDataDirectory();
        } catch (const std::runtime_error& error) {
            std::cerr << "lumora play: " << error.what() << "; give one with --data-dir\n";
            return 1;
        }
    }
    const std::shared_ptr<Engine::KeyValueStore> settings = OpenSettings(dataDirectory);
    if (!settings) {
        return 1;
    }
    std::unique_ptr<TraceFile> trace;
    std::unique_ptr<Engine::CrashReporter> crashReporter;
    try {
        if (!options.trace.empty()) {
            trace = std::make_unique<TraceFile>(options.trace);
        }
        crashReporter = StartCrashReporting(dataDirectory.string());
    } catch (const std::runtime_error& error) {
        std::cerr << "lumora play: " << error.what() << '\n';
        return 1;
    }

    // The log goes on to standard error as well; with a trace it is also written there, in order with
    // the game's events.
    std::unique_ptr<Engine::LogCapture> log;
    if (trace) {
        log = std::make_unique<Engine::LogCapture>(Engine::LogLevel::Info, Engine::StderrEcho::Keep);
    }
    // The feed exists without a trace too, since the course is given it in either case; its events
    // are then dropped here.
    GameEventFeed feed([&trace](nlohmann::json event) {
        if (trace) {
            trace->Write(event);
        }
    });
    // Captured lines wait until this runs and are stamped with the game time of that moment, not
    // of the logging. Hence the call after each frame.
    const auto drainLog = [&log, &feed] {
        if (log) {
            for (const Engine::LogLine& line : log->Take()) {
                feed.ReportLog(line);
            }
        }
    };

    std::unique_ptr<Platform::Sdl::SdlWindow> window;
    try {
        Platform::Sdl::WindowOptions windowOptions;
        windowOptions.fullscreen = options.fullscreen;
        window = std::make_unique<Platform::Sdl::SdlWindow>(windowOptions);
    } catch (const Platform::Sdl::WindowError& error) {
        std::cerr << "lumora play: " << error.what() << '\n';
        if (error.noDisplay()) {
            std::cerr << "lumora play: `lumora demo` plays a level without a window\n";
        }
        return 1;
    }
    Platform::Sdl::SceneRenderer renderer(window->renderer(), ResourcesDirectory() / "art");

    PlayCourseSetup setup;
    setup.settings = settings;
    setup.firstLevel = options.level;
    // With --seed 7 the games take 7, 8, 9 and so on; without it the start is random.
    setup.seed = options.seed ? *options.seed : std::random_device{}();
    const Platform::Sdl::WindowScale scale = window->Scale();
    setup.screenWidth = scale.pixelWidth;
    setup.screenHeight = scale.pixelHeight;
    // One device for the whole course; without one the games play silently.
    std::shared_ptr<Platform::Sdl::SdlAudio> audio =
        Platform::Sdl::SdlAudio::Open(Platform::Sdl::BuiltSoundDirectory());
    // The course calls this once for each game and has the feed wrap the result, so that sounds
    // reach the trace even when there is no device.
    setup.audio = [audio]() -> std::shared_ptr<Core::AudioBackend> { return audio; };
    setup.feed = &feed;
    PlayCourse course(std::move(setup));
    // No game is attached yet, so these lines get the time 0.
    drainLog();
    course.Start();
    drainLog();

    Platform::Sdl::WindowLoopHooks hooks;
    // The hooks ask the course each time, because it replaces the game between levels and a kept
    // reference would dangle.
    hooks.currentRun = [&course]() -> Engine::Runtime& { return course.game().runtime(); };
    hooks.currentGame = [&course]() -> Game::Scenes::BoardSession* { return &course.game(); };
    hooks.runFrame = [&course, &drainLog, &audio] {
        course.RunFrame();
        if (audio) {
            // The frame just run made the game's run current, whose store the settings popup switches.
            audio->UpdateMusic(Core::SoundManager::IsMusicEnabled());
        }
        drainLog();
    };
    hooks.resized = [&course](int width, int height) { course.SetScreenSize(width, height); };
    hooks.escape = [&course] {
        // Without a board, as behind the loading screen, Escape does nothing.
        if (course.game().HasBoard()) {
            // A press that does nothing now (before play, after the end) is no error for a player.
            (void)Game::Scenes::PressNamedButton(course.game().gameObjects(), "Pause");
        }
    };
    Platform::Sdl::RunWindowLoop(*window, renderer, hooks);
    Engine::Log::Info("The window was closed");
    // The last drain: what is logged while the locals are destroyed no longer reaches the trace.
    drainLog();
    return 0;
}

} // namespace Lumora::App
