/*
 * Plays a level without a display for an embedding host and answers in JSON. A session is either
 * started from a host channel and a seed or restored from a snapshot; PlayMoves then drags the
 * scripted moves through it. Each call owns its session and drops it on return, so a game
 * continues across calls only through the snapshot text.
 */
#include "platform/jni/embedded_play.h"

#include "engine/game_object.h"
#include "engine/json_limits.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "game/common/board/game_board.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/scenes/board_session.h"
#include "game/scenes/snapshot/snapshot.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

namespace Lumora::Platform::Jni {

namespace {

// A snapshot is bounded like a scenario line that carries one.
constexpr std::size_t MaxSnapshotBytes = 8 * 1024 * 1024;
constexpr int MaxSnapshotDepth = 64;

std::unique_ptr<Game::Scenes::BoardSession> StartHeadless(Game::Invokers::HostChannelFactory makeChannel,
                                                          std::uint64_t seed) {
    Game::Scenes::BoardRunSetup setup;
    setup.seed = seed;
    auto session =
        std::make_unique<Game::Scenes::BoardSession>(Game::Common::BoardServices{}, std::move(setup));
    session->runtime()
        .sceneManager()
        .CreateScene("Manager")
        .CreateObject("PuzzleMatchManager")
        .AddComponent<Game::Common::PuzzleMatchManager>();
    // StartHostGame uses up the channel factory and yields what LoadLevel takes; play starts only
    // after that.
    session->LoadLevel(Game::Invokers::StartHostGame(std::move(makeChannel)));
    session->StartPlay();
    return session;
}

// Drags each move and lets the board settle after it; answers the report of PlayLevelHeadless.
std::string PlayMoves(Game::Scenes::BoardSession& session, std::span<const ScriptedMove> moves) {
    // Created as an array so that a call without moves reports [] and not null.
    nlohmann::json accepted = nlohmann::json::array();
    // The board comes to rest before the first drag; without moves, this is the result reported.
    bool settled = session.Settle().settled;
    for (const ScriptedMove& move : moves) {
        // A refused drag is recorded as well, so entry i belongs to move i.
        accepted.push_back(session.Drag(move.fromX, move.fromY, move.toX, move.toY));
        // Overwritten after each move: the report tells only whether the last settling finished.
        settled = session.Settle().settled;
    }
    // The hash is text, padded to 16 hex digits, since many JSON readers lose digits of large
    // integers; 255 becomes "00000000000000ff".
    nlohmann::json report = {{"accepted", std::move(accepted)},
                             {"settled", settled},
                             {"score", session.board().gameState.score},
                             {"hash", fmt::format("{:016x}", session.StateHash())}};
    return report.dump();
}

} // namespace

std::string PlayLevelHeadless(Game::Invokers::HostChannelFactory makeChannel, std::uint64_t seed,
                              std::span<const ScriptedMove> moves) {
    const auto session = StartHeadless(std::move(makeChannel), seed);
    return PlayMoves(*session, moves);
}

std::string SnapshotHeadless(Game::Invokers::HostChannelFactory makeChannel, std::uint64_t seed,
                             std::span<const ScriptedMove> moves) {
    const auto session = StartHeadless(std::move(makeChannel), seed);
    (void)PlayMoves(*session, moves);
    return Game::Scenes::TakeSnapshot(*session).dump();
}

std::string ResumeHeadless(Game::Invokers::HostChannelFactory makeChannel, std::string_view snapshot,
                           std::span<const ScriptedMove> moves) {
    nlohmann::json document;
    try {
        // Input that breaks the size or depth limit or does not parse reaches the caller as
        // std::invalid_argument.
        document = Engine::ParseJsonBounded(snapshot, MaxSnapshotBytes, MaxSnapshotDepth);
    } catch (const Engine::JsonInputError& error) {
        throw std::invalid_argument(std::string("the snapshot is no JSON document: ") + error.what());
    }
    Game::Scenes::RestoreBridge bridge;
    bridge.hostChannel = std::move(makeChannel);
    const auto session = Game::Scenes::RestoreSnapshot(document, {}, std::move(bridge));
    return PlayMoves(*session, moves);
}

} // namespace Lumora::Platform::Jni
