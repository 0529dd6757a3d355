// One whole move on a seeded 9 x 9 six-colour board: the pointer's drag, the swap, the explosions,
// the falls and refill and any cascades, up to the frame in which the board is still again.

#include "core/sound_manager.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/memory_key_value_store.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/settings.h"
#include "game/common/board/game_board.h"
#include "game/common/tiles/tile.h"
#include "game/scenes/board_play_driver.h"
#include "game/scenes/board_scene_setup.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace Lumora;
using Json = nlohmann::json;

std::string RandomLevel(int width, int height) {
    Json tiles = Json::array();
    for (int i = 0; i < width * height; ++i) {
        tiles.push_back({{"$type", "Lumora.Game.Common.CandyTile"},
                         {"type", "RandomCandy"},
                         {"elementType", "None"},
                         {"Layer", 0},
                         {"IsLayered", false}});
    }
    Json level = {{"id", 1},
                  {"width", width},
                  {"height", height},
                  {"tiles", tiles},
                  {"limitType", "Moves"},
                  {"limit", 1000000},
                  {"goals", Json::array({{{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", 2000000000}}})},
                  {"availableColors", {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"}},
                  {"score1", 1},
                  {"score2", 2},
                  {"score3", 3}};
    return level.dump();
}

struct Session {
    std::unique_ptr<Engine::Runtime> runtime;
    Lumora::Game::Scenes::BoardSceneObjects objects;

    Session() {
        RegisterBuiltInResources();
        runtime = std::make_unique<Engine::Runtime>(std::make_shared<Engine::MemoryKeyValueStore>());
        Engine::Screen::SetSize(1080, 1920);
        Engine::Random::SeedGame(42);
        Engine::Input::AttachTo(*runtime);
        Engine::Scene& scene = runtime->sceneManager().CreateScene("GameScene");
        runtime->sceneManager().SetActiveScene(scene);
        objects = Lumora::Game::Scenes::BuildBoardScene(scene, {});
        objects.board->LoadLevel(RandomLevel(9, 9));
        runtime->RunFrame();
        objects.board->StartGame();
        objects.driver->playing = true;
        runtime->RunFrames(3);
    }

    Engine::Vector2 Screen(int x, int y) const {
        const auto& positions = objects.board->tilePositions;
        return objects.camera->WorldToScreenPoint(positions[static_cast<std::size_t>(x + y * 9)]).xy();
    }

    // Returns the frames the move took.
    int PlayOneMove() {
        auto& board = *objects.board;
        if (board.possibleSwaps.empty()) {
            board.LoadLevel(RandomLevel(9, 9));
        }
        const auto& swap = board.possibleSwaps.front();
        const auto* a = swap.tileA->GetComponent<Lumora::Game::Common::Tile>();
        const auto* b = swap.tileB->GetComponent<Lumora::Game::Common::Tile>();
        const Engine::Vector2 from = Screen(a->x, a->y);
        const Engine::Vector2 to = Screen(b->x, b->y);
        int frames = 0;
        Engine::Input::Press(from);
        runtime->RunFrame();
        for (int step = 1; step <= 5; ++step) {
            Engine::Input::Move(Engine::Vector2::Lerp(from, to, static_cast<float>(step) / 5.0f));
            runtime->RunFrame();
        }
        Engine::Input::Release(to);
        runtime->RunFrame();
        frames += 7;
        while (!objects.board->IsAtRest() && frames < 36000) {
            runtime->RunFrame();
            ++frames;
        }
        return frames;
    }
};

void BM_WholeMoveNineByNine(benchmark::State& state) {
    Session game;
    std::int64_t frames = 0;
    for (auto _ : state) {
        frames += game.PlayOneMove();
    }
    state.counters["frames_per_move"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeMoveNineByNine)->Unit(benchmark::kMicrosecond);

// The same number of frames with nothing to do: what the frame loop itself costs a move.
void BM_IdleFramesOfAMove(benchmark::State& state) {
    Session game;
    const int frames = game.PlayOneMove();
    for (auto _ : state) {
        game.runtime->RunFrames(static_cast<std::uint64_t>(frames));
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_IdleFramesOfAMove)->Unit(benchmark::kMicrosecond);

} // namespace
