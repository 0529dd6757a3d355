#pragma once

#include "app/simulation/simulation_run.h"

#include <string>

namespace Lumora::App::Simulation {

// A header line, then one line per level with the figures of the JSON (the best-k% view by its main
// columns); an empty field where a figure has no value (left without a win).
std::string WriteSimulationCsv(const SimulationRun& run);

} // namespace Lumora::App::Simulation
