#pragma once

#include <string>

namespace CLI {
class App;
}

namespace Lumora::App {

struct ScriptOptions {
    std::string dataDirectory;
    std::string file;
    // Where to write a replay of the run; empty for none.
    std::string recordFile;
    // Hidden, for the crash report's own test: abort through the crash reporter once the scenario has run.
    bool forcedAbortAfterRun = false;
};

CLI::App& AddScriptCommand(CLI::App& app, ScriptOptions& options);
// Reads scenario lines from the file (or standard input) and answers each on standard output.
int RunScript(const ScriptOptions& options);

} // namespace Lumora::App
