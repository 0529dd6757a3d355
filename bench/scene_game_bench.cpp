// One whole game of a built-in level as lumora simulate plays it: a fresh run, the game scene with the
// standalone bridge, the greedy player thinking 1.5 simulated seconds before each move, up to the end
// popup. Items per second is games per second on one core.

#include "engine/clock.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "game/invokers/host_bridge.h"
#include "game/scenes/board_session.h"
#include "game/scenes/bot/bot_player.h"
#include "game/scenes/bot/scene_game.h"
#include "game/scenes/manager_setup.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace Lumora;

void BM_GreedyGameOfBuiltInLevel(benchmark::State& state) {
    RegisterBuiltInResources();
    const int level = static_cast<int>(state.range(0));
    std::uint64_t seed = 1;
    for (auto _ : state) {
        Game::Scenes::BoardRunSetup setup;
        setup.seed = seed++;
        const auto session = Game::Scenes::BoardSession::WithGameScene(std::move(setup));
        Game::Scenes::StartPuzzleMatchManager(session->runtime().sceneManager());
        Game::Invokers::PlayStandalone(level);
        session->StartGameScene();
        session->StartPlay();
        Game::Scenes::Bot::GreedyPlayer player;
        Game::Scenes::Bot::SceneGameOptions options;
        options.thinkFrames = 3 * Engine::Clock::FramesPerSecond / 2;
        const auto game = Game::Scenes::Bot::PlaySceneGame(*session, player, options);
        benchmark::DoNotOptimize(game.score);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_GreedyGameOfBuiltInLevel)->Arg(1)->Arg(4)->Arg(9)->Unit(benchmark::kMillisecond);

} // namespace
