// One whole move on a seeded 9 x 9 six-colour board: the pointer's drag, the swap, the explosions,
// the falls and refill and any cascades, up to the frame in which the board is still again.

#include "engine/allocation_counter.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "game/common/board/board_services.h"
#include "game/common/board/game_board.h"
#include "game/common/tiles/tile.h"
#include "game/scenes/board_session.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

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
    Json level = {
        {"id", 1},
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

// The board as every headless consumer plays it, with play begun on a seeded random level.
struct PlayingBoard {
    std::optional<Lumora::Game::Scenes::BoardSession> session;

    explicit PlayingBoard(bool fastForward = false) {
        RegisterBuiltInResources();
        Lumora::Game::Scenes::BoardRunSetup setup;
        setup.seed = 42;
        setup.fastForward = fastForward;
        session.emplace(Lumora::Game::Common::BoardServices{}, std::move(setup));
        session->LoadLevel(RandomLevel(9, 9));
        session->StartPlay();
        session->RunFrames(3);
    }

    struct Move {
        std::uint64_t frames = 0;
        std::uint64_t allocations = 0;
    };

    // The frames the move took and the heap allocations made from the drag to the rest.
    Move PlayOneMove() {
        auto& board = session->board();
        if (board.possibleSwaps.empty()) {
            session->LoadLevel(RandomLevel(9, 9));
        }
        const auto& swap = board.possibleSwaps.front();
        const auto* a = swap.tileA->GetComponent<Lumora::Game::Common::Tile>();
        const auto* b = swap.tileB->GetComponent<Lumora::Game::Common::Tile>();
        const std::uint64_t start = session->runtime().clock().Frame();
        const Lumora::Engine::Testing::AllocationCounter allocations;
        session->Drag(a->x, a->y, b->x, b->y);
        session->Settle();
        return {session->runtime().clock().Frame() - start, allocations.count()};
    }
};

// The first moves of a board make the room its lists, pools' loan lists, tweens and picks' grid need;
// the moves after them show what a warm move takes from the heap.
constexpr std::uint64_t WarmUpMoves = 200;

void BM_WholeMoveNineByNine(benchmark::State& state) {
    PlayingBoard game;
    std::uint64_t frames = 0;
    std::uint64_t allocations = 0;
    std::uint64_t played = 0;
    std::uint64_t warmAllocations = 0;
    for (auto _ : state) {
        const PlayingBoard::Move move = game.PlayOneMove();
        frames += move.frames;
        allocations += move.allocations;
        if (++played > WarmUpMoves) {
            warmAllocations += move.allocations;
        }
    }
    const auto moves = static_cast<double>(state.iterations());
    state.counters["frames_per_move"] = benchmark::Counter(static_cast<double>(frames) / moves);
    state.counters["allocs_per_move"] = benchmark::Counter(static_cast<double>(allocations) / moves);
    if (played > WarmUpMoves) {
        state.counters["allocs_per_warm_move"] = benchmark::Counter(
            static_cast<double>(warmAllocations) / static_cast<double>(played - WarmUpMoves));
    }
}
BENCHMARK(BM_WholeMoveNineByNine)->Unit(benchmark::kMicrosecond);

// A bot's move: the same drag and settle, jumping over the frames in which nothing is due.
void BM_BotMoveWithFastForward(benchmark::State& state) {
    PlayingBoard game(true);
    std::uint64_t frames = 0;
    const std::uint64_t skippedBefore = game.session->runtime().skippedFrames();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const PlayingBoard::Move move = game.PlayOneMove();
        frames += move.frames;
        allocations += move.allocations;
    }
    const auto moves = static_cast<double>(state.iterations());
    state.counters["frames_per_move"] = benchmark::Counter(static_cast<double>(frames) / moves);
    state.counters["allocs_per_move"] = benchmark::Counter(static_cast<double>(allocations) / moves);
    state.counters["frames_run_per_move"] = benchmark::Counter(
        static_cast<double>(frames - (game.session->runtime().skippedFrames() - skippedBefore)) / moves);
    state.counters["moves_per_s"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotMoveWithFastForward)->Unit(benchmark::kMicrosecond);

// The same number of frames with nothing to do: what the frame loop itself costs a move.
void BM_IdleFramesOfAMove(benchmark::State& state) {
    PlayingBoard game;
    const std::uint64_t frames = game.PlayOneMove().frames;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const Lumora::Engine::Testing::AllocationCounter counter;
        game.session->runtime().RunFrames(frames);
        allocations += counter.count();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) /
                           (static_cast<double>(frames) * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_IdleFramesOfAMove)->Unit(benchmark::kMicrosecond);

// A level played again on the scene that holds it: what every restart and every simulated game pays.
void BM_LevelRestartWarm(benchmark::State& state) {
    PlayingBoard game;
    const std::string level = RandomLevel(9, 9);
    game.session->LoadLevel(level);
    for (auto _ : state) {
        game.session->LoadLevel(level);
    }
}
BENCHMARK(BM_LevelRestartWarm)->Unit(benchmark::kMicrosecond);

// A fresh run with the board's scene built and a level loaded: the cost before the first move.
void BM_SceneBuildCold(benchmark::State& state) {
    RegisterBuiltInResources();
    const std::string level = RandomLevel(9, 9);
    for (auto _ : state) {
        Lumora::Game::Scenes::BoardSession session(Lumora::Game::Common::BoardServices{});
        session.LoadLevel(level);
        benchmark::DoNotOptimize(&session);
    }
}
BENCHMARK(BM_SceneBuildCold)->Unit(benchmark::kMillisecond);

} // namespace
