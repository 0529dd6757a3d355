#pragma once

#include <cstdint>

namespace Lumora::App::Simulation {

// What one simulated game leaves behind; every figure of a level is computed from these alone, so
// that records gathered on many machines give the same figures as one run.
struct GameRecord {
    // Game i of a level, which plays seed S + i.
    int index = 0;
    std::uint64_t seed = 0;
    bool won = false;
    // Accepted moves of the player.
    int moves = 0;
    // Moves or seconds left when the win was announced; for any other end, what was left when play
    // stopped.
    int left = 0;
    int score = 0;
    // Of a win; 0 for a game not won.
    int stars = 0;
    int cascades = 0;
    int specialCandies = 0;
    bool regenerated = false;
    // Ended without an end popup: no move even after the board's regeneration, or never at rest.
    bool stuck = false;

    bool operator==(const GameRecord&) const = default;
};

} // namespace Lumora::App::Simulation
