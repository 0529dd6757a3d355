#pragma once

#include "app/simulation/simulation_run.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Lumora::App::Simulation {

// Tells which simulation documents these are, so a merge refuses anything else.
inline constexpr int SimulationFormatVersion = 1;

// Every figure of each level next to the per-game records it comes from ("game_records"), keys in a
// fixed order, so that equal runs write equal bytes.
std::string WriteSimulationJson(const SimulationRun& run);

// A simulation document that cannot be read back; what() says where and why.
class SimulationReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the settings, the levels and their records (the figures are recomputed, never trusted).
SimulationRun ReadSimulationJson(std::string_view text);

} // namespace Lumora::App::Simulation
