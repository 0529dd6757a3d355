#include "platform/jni/embedded_play.h"

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "game/common/board/game_board.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/scenes/board_session.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Lumora::Platform::Jni {

std::string PlayLevelHeadless(Game::Invokers::HostChannelFactory makeChannel, std::uint64_t seed,
                              std::span<const ScriptedMove> moves) {
    Game::Scenes::BoardRunSetup setup;
    setup.seed = seed;
    Game::Scenes::BoardSession session({}, std::move(setup));
    session.runtime()
        .sceneManager()
        .CreateScene("Manager")
        .CreateObject("PuzzleMatchManager")
        .AddComponent<Game::Common::PuzzleMatchManager>();

    session.LoadLevel(Game::Invokers::StartHostGame(std::move(makeChannel)));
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
