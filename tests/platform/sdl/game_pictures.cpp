/*
 * Sets up a board session over a fresh store in memory and starts its game scene, so that picture
 * tests begin from the same seed, level and window size.
 */
#include "game_pictures.h"

#include "engine/memory_key_value_store.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "game/invokers/host_bridge.h"
#include "game/scenes/manager_setup.h"

namespace Lumora::Platform::Sdl::Testing {

std::unique_ptr<Game::Scenes::BoardSession> StartGameScene(const GamePictureSetup& setup) {
    RegisterBuiltInResources();
    auto settings = std::make_shared<Engine::MemoryKeyValueStore>();
    settings->SetInt("started_a_game", 1);
    Game::Scenes::BoardRunSetup run;
    run.settings = settings;
    run.seed = setup.seed;
    run.screenWidth = setup.width;
    run.screenHeight = setup.height;
    auto session = Game::Scenes::BoardSession::WithGameScene(std::move(run));
    Game::Scenes::StartPuzzleMatchManager(session->runtime().sceneManager());
    // The manager and the level must be in place before StartGameScene, which is given neither.
    Game::Invokers::PlayStandalone(setup.level);
    session->StartGameScene();
    return session;
}

} // namespace Lumora::Platform::Sdl::Testing
