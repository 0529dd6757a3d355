#pragma once

#include "app/simulation/game_record.h"
#include "app/simulation/statistics.h"

#include <array>
#include <optional>
#include <vector>

namespace Lumora::App::Simulation {

struct Spread {
    double mean = 0.0;
    Quartiles quartiles;
};

// The figures of a set of games of one level.
struct Figures {
    int games = 0;
    int wins = 0;
    double passRate = 0.0;
    Interval passInterval;
    // Moves or seconds left at a win; none without a win.
    std::optional<Spread> left;
    // Over every game; none without a game.
    std::optional<Spread> score;
    double meanStars = 0.0;
    // Games by the stars they earned, 0 to 3.
    std::array<int, 4> stars{};
    double meanMoves = 0.0;
    // Over all moves of all games, so that long games weigh as much as they played.
    double cascadesPerMove = 0.0;
    double specialCandiesPerMove = 0.0;
    // Shares of the games.
    double regenerated = 0.0;
    double stuck = 0.0;
};

// Computed from the records alone, in index order, so that the same records give the same figures to
// the last digit however they were gathered.
Figures ComputeFigures(std::vector<GameRecord> records);

struct LevelFigures {
    Figures all;
    // Over BestGames(records, k) for each k of BestShares.
    std::array<Figures, 3> best;
};

LevelFigures ComputeLevelFigures(const std::vector<GameRecord>& records);

} // namespace Lumora::App::Simulation
