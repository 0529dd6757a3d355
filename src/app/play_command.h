#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace Lumora::App {

struct PlayOptions {
    std::optional<int> level;
    std::string dataDirectory;
    std::optional<std::uint64_t> seed;
    bool fullscreen = false;
    std::string trace;
};

CLI::App& AddPlayCommand(CLI::App& app, PlayOptions& options);

// The game in a window, level after level (PlayCourse), until the window is closed. Returns the process
// status: 0 after the window closed, 1 when the game cannot start (no display, a level that is not
// built in, a data directory or trace file that cannot be used).
int RunPlay(const PlayOptions& options);

} // namespace Lumora::App
