#pragma once

#include <cstdint>
#include <iosfwd>

namespace CLI {
class App;
}

namespace Lumora::App {

struct DemoOptions {
    int level = 1;
    std::uint64_t seed = 1;
};

CLI::App& AddDemoCommand(CLI::App& app, DemoOptions& options);

// Plays the built-in level through the game scene with the greedy bot, writing the board after each
// move (in colour when `colour`), then the result. Returns the process status: 0 for a game played to
// its end, won or lost; 1 when the level cannot be played.
int RunDemo(const DemoOptions& options, std::ostream& out, bool colour);

} // namespace Lumora::App
