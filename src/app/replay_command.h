#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace Lumora::App {

struct ReplayOptions {
    std::string file;
};

// `lumora replay FILE`: plays a replay written by `lumora script --record` in a fresh run.
CLI::App& AddReplayCommand(CLI::App& app, ReplayOptions& options);

// Prints "FILE: " and the one-line summary, exit 0, when every command gives what was recorded; else
// the first command that differs and how, or the line of the file that cannot be played and why,
// exit 1.
int RunReplay(const ReplayOptions& options, std::ostream& out);

} // namespace Lumora::App
