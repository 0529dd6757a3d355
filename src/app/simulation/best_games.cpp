/*
 * Orders game records from best to worst and cuts the list to a percentage.
 */
#include "app/simulation/best_games.h"

#include <algorithm>
#include <tuple>

namespace Lumora::App::Simulation {

bool RanksBefore(const GameRecord& a, const GameRecord& b) {
    const int leftA = a.won ? a.left : 0;
    const int leftB = b.won ? b.left : 0;
    return std::make_tuple(!a.won, -leftA, -a.score, a.index) <
           std::make_tuple(!b.won, -leftB, -b.score, b.index);
}

std::vector<GameRecord> BestGames(std::vector<GameRecord> records, int percent) {
    std::sort(records.begin(), records.end(), RanksBefore);
    // Adding 99 rounds the division up: 5 percent of 30 games is (150 + 99) / 100 = 2.
    const std::size_t count = (records.size() * static_cast<std::size_t>(percent) + 99) / 100;
    records.resize(std::min(records.size(), count));
    return records;
}

} // namespace Lumora::App::Simulation
