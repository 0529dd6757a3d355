#pragma once

#include "app/simulation/game_record.h"
#include "app/simulation/simulated_level.h"

#include <cstdint>
#include <string>

namespace Lumora::App::Simulation {

// How every game of a simulation is played.
struct GamePlan {
    // "lookahead", or a name MakeBotPlayer knows.
    std::string player = "greedy";
    // Game i plays seed + i.
    std::uint64_t seed = 1;
    // Simulated seconds before each move.
    double thinkSeconds = 1.5;
};

std::uint64_t ThinkFrames(double thinkSeconds);

// Plays game `index` of the level on a fresh run of this thread, through the real game scene and the
// standalone bridge, to its end popup. The player draws from a source of its own seeded like the game.
// Throws what the run throws.
GameRecord PlaySimulatedGame(const SimulatedLevel& level, const GamePlan& plan, int index);

} // namespace Lumora::App::Simulation
