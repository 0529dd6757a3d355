#include "app/script_command.h"

#include "app/scenario/scenario_runner.h"
#include "engine/json_limits.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace Lumora::App {

CLI::App& AddScriptCommand(CLI::App& app, ScriptOptions& options) {
    CLI::App& script = *app.add_subcommand("script", "Run a headless scenario: JSON lines in, JSON lines out");
    script.add_option("--data-dir", options.dataDirectory, "Folder of the stored settings (default: in memory)");
    script.add_option("file", options.file, "Scenario file (default: standard input)");
    return script;
}

int RunScript(const ScriptOptions& options) {
    ScenarioRunner runner(options.dataDirectory);
    if (options.file.empty()) {
        return runner.Run(std::cin, std::cout);
    }
    // A directory opens as a stream and reads as empty: refuse it rather than answer nothing.
    std::error_code error;
    if (std::filesystem::is_directory(options.file, error)) {
        std::cerr << "lumora script: " << Engine::QuoteForMessage(options.file)
                  << " is a directory, not a scenario file\n";
        return 1;
    }
    std::ifstream in(options.file, std::ios::binary);
    if (!in) {
        std::cerr << "lumora script: cannot open " << options.file << '\n';
        return 1;
    }
    return runner.Run(in, std::cout);
}

} // namespace Lumora::App
