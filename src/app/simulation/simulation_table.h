#pragma once

#include "app/simulation/simulation_run.h"

#include <iosfwd>

namespace Lumora::App::Simulation {

// One row per level with its main figures, then the best-k% view, for a person at a terminal; the
// JSON and CSV hold everything.
void PrintSimulationTable(const SimulationRun& run, std::ostream& out);

} // namespace Lumora::App::Simulation
