#pragma once

#include "app/simulation/game_record.h"

#include <array>
#include <vector>

namespace Lumora::App::Simulation {

// The shares of best games the figures are also given for, in percent: playtesting research reads the
// best games of a bot as a stand-in for skilled players.
inline constexpr std::array<int, 3> BestShares = {5, 25, 50};

// Better first: won before lost, then more moves or seconds left (of a win: a lost game has nothing
// left that counts), then the higher score, then the lower index, so that the order is total and the
// same wherever the records were gathered.
bool RanksBefore(const GameRecord& a, const GameRecord& b);

// The best `percent` of the games, rounded up so that any game at all gives at least one, ordered best
// first.
std::vector<GameRecord> BestGames(std::vector<GameRecord> records, int percent);

} // namespace Lumora::App::Simulation
