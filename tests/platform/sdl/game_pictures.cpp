#include "game_pictures.h"

#include "engine/memory_key_value_store.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "game/scenes/board_session.h"
#include "game/scenes/standalone_game.h"

#include <string>

namespace Lumora::Platform::Sdl::Testing {

namespace {

Game::Scenes::BoardRunSetup RunOf(const GamePictureSetup& setup) {
    RegisterBuiltInResources();
    auto settings = std::make_shared<Engine::MemoryKeyValueStore>();
    settings->SetInt("started_a_game", 1);
    Game::Scenes::BoardRunSetup run;
    run.settings = settings;
    run.seed = setup.seed;
    run.screenWidth = setup.width;
    run.screenHeight = setup.height;
    return run;
}

} // namespace

std::unique_ptr<Game::Scenes::BoardSession> StartGameScene(const GamePictureSetup& setup) {
    auto session = Game::Scenes::BoardSession::WithGameScene(RunOf(setup));
    Game::Scenes::StartStandaloneGame(*session, setup.level);
    return session;
}

std::unique_ptr<Game::Scenes::BoardSession> StartLevelMap(const GamePictureSetup& setup) {
    Game::Scenes::BoardRunSetup run = RunOf(setup);
    for (int level = 1; level < setup.level; ++level) {
        run.settings->SetInt("level_stars_" + std::to_string(level), 1 + level % 3);
        run.settings->SetInt("level_score_" + std::to_string(level), 1000 * level + 250);
    }
    run.settings->SetInt("next_level", setup.level);
    return Game::Scenes::BoardSession::WithLevelMap(std::move(run));
}

std::unique_ptr<Game::Scenes::BoardSession> StartBehindLoadingScreen(const GamePictureSetup& setup) {
    auto session = Game::Scenes::BoardSession::WithLoadingScene(RunOf(setup));
    Game::Scenes::StartStandaloneGame(*session, setup.level);
    return session;
}

} // namespace Lumora::Platform::Sdl::Testing
