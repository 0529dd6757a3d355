#include "platform/jni/embedded_play.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "game/common/board/game_board.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/scenes/board_session.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Lumora::Platform::Jni {

namespace {

// not yet: the host bridge asks for the level through its own operation once it is built; until then
// the level is asked of the host here, with the bridge's message and fallback for a failed call.
std::string LevelContents(Game::Invokers::HostChannel& host) {
    const Game::Invokers::HostAnswer answer =
        host.Call("getLevelFileContents", {}, Game::Invokers::HostResultType::String);
    if (!answer.ok) {
        Engine::Log::Error("Exception with calling {0} on Android: {1}", "getLevelFileContents",
                           answer.error);
    }
    if (!answer.stringValue) {
        Engine::Log::Warn("The host gave no level contents; the built-in level is played");
        return {};
    }
    return *answer.stringValue;
}

} // namespace

std::string PlayLevelHeadless(Game::Invokers::HostChannel& host, std::uint64_t seed,
                              std::span<const ScriptedMove> moves) {
    Game::Scenes::BoardRunSetup setup;
    setup.seed = seed;
    Game::Scenes::BoardSession session({}, std::move(setup));
    session.runtime()
        .sceneManager()
        .CreateScene("Manager")
        .CreateObject("PuzzleMatchManager")
        .AddComponent<Game::Common::PuzzleMatchManager>();

    session.LoadLevel(LevelContents(host));
    session.StartPlay();
    nlohmann::json accepted = nlohmann::json::array();
    bool settled = session.Settle().settled;
    for (const ScriptedMove& move : moves) {
        accepted.push_back(session.Drag(move.fromX, move.fromY, move.toX, move.toY));
        settled = session.Settle().settled;
    }
    nlohmann::json report = {{"accepted", std::move(accepted)},
                             {"settled", settled},
                             {"score", session.board().gameState.score},
                             {"hash", fmt::format("{:016x}", session.StateHash())}};
    return report.dump();
}

} // namespace Lumora::Platform::Jni
