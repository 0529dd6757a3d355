#pragma once

#include <string_view>

namespace Lumora::App::Simulation {

// One of `count` parts of a simulation, 1-based: part I plays the games whose index i has
// i mod count = I - 1, so that the parts together play every game once.
struct Shard {
    int index = 1;
    int count = 1;

    bool Plays(int gameIndex) const { return gameIndex % count == index - 1; }
    bool operator==(const Shard&) const = default;
};

// "I/N" with 1 <= I <= N; throws std::invalid_argument with a message saying what is wrong.
Shard ParseShard(std::string_view text);

} // namespace Lumora::App::Simulation
