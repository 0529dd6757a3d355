#pragma once

#include "app/simulation/simulation_run.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Lumora::App::Simulation {

struct MergeInput {
    std::string file;
    SimulationRun run;
};

// Shards that do not belong together, or overlap; what() names the files and what differs.
class MergeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One run from the shards' records: the same settings (player, seed, think, games per level), the same
// levels in the same order with the same documents, shards of one count, and no game held twice.
// Records are checked against the shard that claims them. Shards that leave games out are merged, with
// a note for each level that lacks games. The figures are recomputed from the records by the writer.
SimulationRun MergeSimulations(const std::vector<MergeInput>& inputs, std::vector<std::string>& notes);

} // namespace Lumora::App::Simulation
