/*
 * Reads the command line, runs the one subcommand it names and turns the outcome into the process
 * status. Each subcommand is registered together with an options struct that lives here through
 * parsing and the run. A command returns its own status; a usage error gives 2, and a standard
 * exception that escapes a command gives 1.
 */
#include "app/check_command.h"
#include "app/demo_command.h"
#include "app/play_command.h"
#include "app/render_command.h"
#include "app/replay_command.h"
#include "app/script_command.h"
#include "app/simulate_command.h"
#include "engine/resources.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <exception>
#include <iostream>

namespace {

// Usage errors exit with 2, apart from the 1 of a document or game that failed.
constexpr int UsageError = 2;

} // namespace

int main(int argc, char** argv) {
    Lumora::RegisterBuiltInResources();

    CLI::App app{"Lumora, a tile-matching puzzle game", "lumora"};
    // At most one; a missing one is reported after parsing so that an unknown word is named first.
    app.require_subcommand(0, 1);

    Lumora::App::CheckOptions checkOptions;
    CLI::App& check = Lumora::App::AddCheckCommand(app, checkOptions);
    Lumora::App::ScriptOptions scriptOptions;
    CLI::App& script = Lumora::App::AddScriptCommand(app, scriptOptions);
    Lumora::App::DemoOptions demoOptions;
    CLI::App& demo = Lumora::App::AddDemoCommand(app, demoOptions);
    Lumora::App::SimulateOptions simulateOptions;
    CLI::App& simulate = Lumora::App::AddSimulateCommand(app, simulateOptions);
    Lumora::App::PlayOptions playOptions;
    CLI::App& play = Lumora::App::AddPlayCommand(app, playOptions);
    Lumora::App::ReplayOptions replayOptions;
    CLI::App& replay = Lumora::App::AddReplayCommand(app, replayOptions);
    Lumora::App::RenderOptions renderOptions;
    CLI::App& render = Lumora::App::AddRenderCommand(app, renderOptions);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports a request for help as an exception too, with exit code 0, so that stays a
        // success. Its other codes all become 2: `play --level 0`, which fails the range check,
        // ends with that.
        return app.exit(error) == 0 ? 0 : UsageError;
    }

    try {
        // At most one of these holds, so the order of the tests does not matter.
        if (check.parsed()) {
            return Lumora::App::RunCheck(checkOptions, std::cout);
        }
        if (script.parsed()) {
            return Lumora::App::RunScript(scriptOptions);
        }
        if (play.parsed()) {
            return Lumora::App::RunPlay(playOptions);
        }
        if (replay.parsed()) {
            return Lumora::App::RunReplay(replayOptions, std::cout);
        }
        if (render.parsed()) {
            return Lumora::App::RunRender(renderOptions, std::cout, std::cerr);
        }
        if (demo.parsed()) {
            return Lumora::App::RunDemo(demoOptions, std::cout, isatty(STDOUT_FILENO) == 1);
        }
        if (simulate.parsed()) {
            // This flag asks about standard error, not standard output as for demo, so redirecting
            // standard output leaves it unchanged.
            return Lumora::App::RunSimulate(simulateOptions, std::cout, std::cerr,
                                            isatty(STDERR_FILENO) == 1);
        }
    } catch (const std::exception& error) {
        std::cerr << "lumora: " << error.what() << '\n';
        return 1;
    }
    // Reached when parsing succeeded without a subcommand.
    std::cerr << "A subcommand is required\n" << app.help();
    return UsageError;
}
