#pragma once

#include "app/simulation/game_record.h"
#include "app/simulation/shard.h"
#include "app/simulation/simulated_game.h"
#include "app/simulation/simulated_level.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Lumora::App::Simulation {

struct LevelGames {
    // In index order.
    std::vector<GameRecord> records;
    // A game that threw: "game i (seed s): what".
    std::vector<std::string> errors;
};

// Called on the calling thread, now and then and once at the end.
using ProgressReport = std::function<void(std::size_t done, std::size_t total)>;

// The games of the shard (every game without one) of each level, on `threads` threads (at least one),
// each game on a fresh run of its own; the records do not depend on the threads. One entry per level,
// in order.
std::vector<LevelGames> PlayLevelGames(const std::vector<SimulatedLevel>& levels, const GamePlan& plan,
                                       int gamesPerLevel, const Shard& shard, unsigned threads,
                                       const ProgressReport& progress = {});

// The machine's cores, at least one.
unsigned MachineThreads();

} // namespace Lumora::App::Simulation
