// One busy frame of a cascade drawn by the window's renderer with the software renderer at the
// window's size: tiles falling, candies bursting, effects and particles playing, the HUD on top.
// Reports the 50th and 99th percentile of the time to draw it (the aim is 8 ms at the 99th).
#include "engine/game_object.h"
#include "engine/memory_key_value_store.h"
#include "engine/particle_effect.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/common/board/game_board.h"
#include "game/common/level/level.h"
#include "game/invokers/host_bridge.h"
#include "game/scenes/board_session.h"
#include "game/scenes/manager_setup.h"
#include "platform/sdl/scene_renderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Lumora;

constexpr int Width = 720;
constexpr int Height = 1280;

std::unique_ptr<Game::Scenes::BoardSession> StartLevel() {
    RegisterBuiltInResources();
    auto settings = std::make_shared<Engine::MemoryKeyValueStore>();
    settings->SetInt("started_a_game", 1);
    Game::Scenes::BoardRunSetup setup;
    setup.settings = settings;
    setup.seed = 7;
    setup.screenWidth = Width;
    setup.screenHeight = Height;
    auto session = Game::Scenes::BoardSession::WithGameScene(std::move(setup));
    Game::Scenes::StartPuzzleMatchManager(session->runtime().sceneManager());
    Game::Invokers::PlayStandalone(3);
    session->StartGameScene();
    session->StartPlay();
    return session;
}

// The first accepted swap from the top-left, then on into its cascade until the most effects play.
void PlayIntoACascade(Game::Scenes::BoardSession& session) {
    const Game::Common::GameBoard& board = session.board();
    bool accepted = false;
    for (int y = 0; y < board.level->height && !accepted; ++y) {
        for (int x = 0; x + 1 < board.level->width && !accepted; ++x) {
            accepted =
                session.Drag(x, y, x + 1, y) || (y + 1 < board.level->height && session.Drag(x, y, x, y + 1));
        }
    }
    std::size_t busiest = 0;
    std::vector<Engine::ParticleEffect*> effects;
    for (int frame = 0; frame < 60; ++frame) {
        session.RunFrame();
        std::size_t playing = 0;
        for (std::size_t i = 0; i < session.scene().rootCount(); ++i) {
            session.scene().GetRoot(i).GetComponentsInChildren<Engine::ParticleEffect>(effects);
            playing += static_cast<std::size_t>(
                std::count_if(effects.begin(), effects.end(), [](auto* e) { return e->isPlaying(); }));
        }
        busiest = std::max(busiest, playing);
        // Stop in the middle of the first fall, with the bursts still playing.
        if (frame >= 24 && playing + 2 >= busiest) {
            break;
        }
    }
}

void BM_BusyCascadeFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        auto session = StartLevel();
        PlayIntoACascade(*session);
        Platform::Sdl::SceneRenderer sceneRenderer(renderer, std::string(LUMORA_RESOURCES_DIR) + "/art");
        // The first draw rasterises every picture; a window has done so during its loading screen.
        sceneRenderer.Draw(session->runtime());
        SDL_RenderFlush(renderer);

        std::vector<double> milliseconds;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            sceneRenderer.Draw(session->runtime());
            SDL_RenderFlush(renderer);
            const auto end = std::chrono::steady_clock::now();
            milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        std::sort(milliseconds.begin(), milliseconds.end());
        const auto at = [&](double share) {
            return milliseconds[std::min(
                milliseconds.size() - 1,
                static_cast<std::size_t>(share * static_cast<double>(milliseconds.size())))];
        };
        if (!milliseconds.empty()) {
            state.counters["p50_ms"] = at(0.50);
            state.counters["p99_ms"] = at(0.99);
        }
        std::size_t sprites = 0;
        for (std::size_t i = 0; i < session->scene().rootCount(); ++i) {
            for (auto* sprite : session->scene().GetRoot(i).GetComponentsInChildren<Engine::Sprite>()) {
                sprites += sprite->sprite.empty() ? 0 : 1;
            }
        }
        state.counters["sprites"] = static_cast<double>(sprites);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_BusyCascadeFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
