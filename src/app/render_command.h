#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace Lumora::App {

struct RenderOptions {
    // What a scenario "load" takes as a string: "Levels/N" or a level file. Empty with a replay.
    std::string level;
    std::optional<std::uint64_t> seed;
    std::string replay;
    std::optional<std::size_t> at;
    int width = 720;
    int height = 1280;
    std::string output;
};

// `lumora render`: the board and HUD as the window draws them, to a PNG file, without a display.
CLI::App& AddRenderCommand(CLI::App& app, RenderOptions& options);

// Without a replay: loads the level, starts play as the scenario "start" does (closing a first game's
// how-to-play popup), settles and draws. With a replay: plays its first `at` commands, checking each
// against the recording, and draws that moment. The picture replaces the output file whole or not at
// all. Prints what was written to `out`; a level, replay, moment or output that cannot be had is said
// on `err`, status 1.
int RunRender(const RenderOptions& options, std::ostream& out, std::ostream& err);

} // namespace Lumora::App
