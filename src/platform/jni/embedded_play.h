#pragma once

#include "game/invokers/host_bridge.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Lumora::Platform::Jni {

// One drag of the scripted player, from one cell to a neighbour (x the column, y the row).
struct ScriptedMove {
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
};

// Plays one level headless as an embedding host starts it: a fresh run seeded with `seed` whose host
// bridge is a CityBuilder over channels from `makeChannel` (its construction asks the host its
// questions), the level the bridge asks the host for ("getLevelFileContents"; an empty text plays the
// built-in level of "getLevel", and so does a null or failed answer, with a warning), the start of
// play, then each move dragged and the board let settle. The bridge reports to the host as the game
// goes (the first accepted swap consumes the selected boosters and a life). Answers a JSON report:
// {"accepted":[bool per move],"settled":bool,"score":n,"hash":"hex"}. Throws DocumentError for a level
// that cannot be read, std::out_of_range for a move off the board.
std::string PlayLevelHeadless(Game::Invokers::HostChannelFactory makeChannel, std::uint64_t seed,
                              std::span<const ScriptedMove> moves);

// Plays as PlayLevelHeadless does, then answers the snapshot of the settled board (the JSON document
// of Game::Scenes::TakeSnapshot) in place of the report: what a host keeps when the phone suspends the
// app. Throws Game::Scenes::SnapshotRefused when the board cannot be saved (the game is over).
std::string SnapshotHeadless(Game::Invokers::HostChannelFactory makeChannel, std::uint64_t seed,
                             std::span<const ScriptedMove> moves);

// Goes on with a game from its snapshot in a fresh run after the app was killed: a new host bridge over
// channels from `makeChannel` (its construction asks the host its questions again; the level is the
// snapshot's, not asked for), then each move dragged and the board let settle, as PlayLevelHeadless.
// Answers the same report, so a game resumed from a snapshot reports what the uninterrupted one would.
// Throws Game::Scenes::InvalidSnapshot naming the field for a snapshot that cannot be restored,
// std::invalid_argument for text that is no JSON document.
std::string ResumeHeadless(Game::Invokers::HostChannelFactory makeChannel, std::string_view snapshot,
                           std::span<const ScriptedMove> moves);

} // namespace Lumora::Platform::Jni
