#include "app/script_command.h"

#include "app/scenario/scenario_runner.h"

#include <CLI/CLI.hpp>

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
    std::ifstream in(options.file);
    if (!in) {
        std::cerr << "lumora script: cannot open " << options.file << '\n';
        return 1;
    }
    return runner.Run(in, std::cout);
}

} // namespace Lumora::App
