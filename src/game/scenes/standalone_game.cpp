#include "game/scenes/standalone_game.h"

#include "engine/runtime.h"
#include "game/invokers/host_bridge.h"
#include "game/scenes/board_session.h"
#include "game/scenes/manager_setup.h"

namespace Lumora::Game::Scenes {

void StartStandaloneGame(BoardSession& session, int level) {
    StartPuzzleMatchManager(session.runtime().sceneManager());
    Invokers::PlayStandalone(level);
    // Behind the loading screen the loading scene starts the game scene once it has loaded it.
    if (session.loadingScene() == nullptr) {
        session.StartGameScene();
    }
}

} // namespace Lumora::Game::Scenes
