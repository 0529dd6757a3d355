#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace Lumora::App {

struct SimulateOptions {
    // Levels to play, or with `merge` the simulation files to merge.
    std::vector<std::string> inputs;
    bool merge = false;
    int games = 100;
    std::uint64_t seed = 1;
    std::string player = "greedy";
    double think = 1.5;
    // 0: the machine's cores.
    unsigned threads = 0;
    std::string jsonFile;
    std::string csvFile;
    // "I/N", checked when parsed; empty for every game.
    std::string shard;
};

// `lumora simulate LEVEL... [--games N] [--seed S] [--player P] [--think SECONDS] [--threads T]
// [--json FILE] [--csv FILE] [--shard I/N]` and `lumora simulate --merge FILE... [--json FILE]`.
// Usage errors (a bad shard, an unknown player) are refused while parsing.
CLI::App& AddSimulateCommand(CLI::App& app, SimulateOptions& options);

// Plays (or merges), prints the table on `out` and the progress and problems on `err`, writes the
// files asked for. A level that cannot be read is reported as `check` reports it and the others are
// played. Returns 0, or 1 when a level, a game, an input file or a write failed.
int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err, bool errIsTerminal);

} // namespace Lumora::App
