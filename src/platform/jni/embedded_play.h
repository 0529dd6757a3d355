#pragma once

#include "game/invokers/host_channel.h"

#include <cstdint>
#include <span>
#include <string>

namespace Lumora::Platform::Jni {

// One drag of the scripted player, from one cell to a neighbour (x the column, y the row).
struct ScriptedMove {
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
};

// Plays one level headless as an embedding host starts it: a fresh run seeded with `seed`, the level
// the host gives ("getLevelFileContents"; an empty text plays the built-in level, and so does a null
// or failed answer, with a warning), the start of play, then each move dragged and the board let
// settle. Answers a JSON report: {"accepted":[bool per move],"settled":bool,"score":n,"hash":"hex"}.
// Throws DocumentError for a level the host gives that cannot be read, std::out_of_range for a move off
// the board.
std::string PlayLevelHeadless(Game::Invokers::HostChannel& host, std::uint64_t seed,
                              std::span<const ScriptedMove> moves);

} // namespace Lumora::Platform::Jni
