#pragma once

#include "app/simulation/game_record.h"
#include "app/simulation/shard.h"
#include "app/simulation/simulated_game.h"
#include "app/simulation/simulated_level.h"

#include <optional>
#include <vector>

namespace Lumora::App::Simulation {

struct SimulationSettings {
    GamePlan plan;
    // Games asked for each level; a shard plays its part of them.
    int gamesPerLevel = 0;
    // None for a whole run and for a merge.
    std::optional<Shard> shard;

    bool operator==(const SimulationSettings& other) const {
        return plan.player == other.plan.player && plan.seed == other.plan.seed &&
               plan.thinkSeconds == other.plan.thinkSeconds && gamesPerLevel == other.gamesPerLevel &&
               shard == other.shard;
    }
};

struct LevelResult {
    // Its text is not kept in a written simulation; the hash stands for it.
    SimulatedLevel level;
    // In index order.
    std::vector<GameRecord> records;
};

// What a simulation writes and a merge reads back: how the games were played, the records of each
// level that was played, and the levels that could not be.
struct SimulationRun {
    SimulationSettings settings;
    std::vector<LevelResult> levels;
    std::vector<UnreadableLevel> failed;
};

} // namespace Lumora::App::Simulation
