/*
 * Times the board's search for possible swaps and its scan for finished lines, on square boards
 * filled with seeded colours. FilledLevel writes a level document as JSON text, and LoadedBoard
 * loads it through a BoardSession and refuses a board that already holds a line. Each benchmark
 * sets up its own LoadedBoard before the timed loop, so building and loading are not measured. The
 * loops then call the board through a const reference, once per iteration.
 */
#include "engine/random.h"
#include "engine/resources.h"
#include "game/common/board/board_services.h"
#include "game/common/board/game_board.h"
#include "game/common/matching/match.h"
#include "game/scenes/board_session.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lumora::Game::Common::GameBoard;
using Lumora::Game::Common::Swap;

// FilledLevel indexes this by colour number, so its colour loop, which runs from 0 to 5, must stay
// in step with the number of entries.
constexpr std::array<const char*, 6> CandyTypes{"BlueCandy",   "GreenCandy", "OrangeCandy",
                                                "PurpleCandy", "RedCandy",   "YellowCandy"};

// A filled board of six colours in which no line of three stands yet: each cell takes a seeded colour
// that completes no line with the two cells to its left or the two above, as the game's fill does.
std::string FilledLevel(int side, std::uint64_t seed) {
    Lumora::Engine::Random random(seed);
    // Cells are stored row by row, at x + y * side. The fill goes in the same order, so the cells
    // to the left and above are already coloured when a cell looks at them.
    std::vector<int> colors(static_cast<std::size_t>(side * side), -1);
    const auto at = [&](int x, int y) { return colors[static_cast<std::size_t>(x + y * side)]; };
    nlohmann::json tiles = nlohmann::json::array();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::vector<int> allowed;
            for (int c = 0; c < 6; ++c) {
                // Each of the two tests can rule out at most one colour, so at least four remain
                // and the draw below never faces an empty list. With 0, 0 to the left and 3, 3
                // above, allowed is {1, 2, 4, 5}.
                const bool row = x >= 2 && at(x - 1, y) == c && at(x - 2, y) == c;
                const bool column = y >= 2 && at(x, y - 1) == c && at(x, y - 2) == c;
                if (!row && !column) {
                    allowed.push_back(c);
                }
            }
            const int color =
                allowed[static_cast<std::size_t>(random.Range(0, static_cast<int>(allowed.size())))];
            colors[static_cast<std::size_t>(x + y * side)] = color;
            tiles.push_back({{"$type", "Lumora.Game.Common.CandyTile"},
                             {"type", CandyTypes[static_cast<std::size_t>(color)]},
                             {"elementType", "None"},
                             {"Layer", 0},
                             {"IsLayered", false}});
        }
    }
    const nlohmann::json level = {
        {"id", 1},
        {"width", side},
        {"height", side},
        {"tiles", std::move(tiles)},
        {"limitType", "Moves"},
        {"limit", 20},
        {"goals", {{{"$type", "Lumora.Game.Common.ReachScoreGoal"}, {"score", 1000}}}},
        {"availableColors", {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"}},
        {"score1", 100},
        {"score2", 200},
        {"score3", 300}};
    return level.dump();
}

// The board scene as the game builds it, with one seeded level loaded.
class LoadedBoard {
public:
    LoadedBoard(int side, std::uint64_t seed) {
        Lumora::RegisterBuiltInResources();
        Lumora::Game::Scenes::BoardRunSetup setup;
        setup.seed = seed;
        session_.emplace(Lumora::Game::Common::BoardServices{}, std::move(setup));
        session_->LoadLevel(FilledLevel(side, seed));
        // Stops before any timing if a line slipped through, since the scan benchmark is meant to
        // measure a search that finds nothing.
        if (!board().GetMatchesToSolve().empty()) {
            throw std::logic_error("the benchmark board holds a ready-made line");
        }
    }

    GameBoard& board() { return session_->board(); }

private:
    // Optional, so that the constructor can register the resources and fill in the setup before
    // the session is built.
    std::optional<Lumora::Game::Scenes::BoardSession> session_;
};

// One seed for all benchmarks: at equal size both swap searches work on the same generated level,
// so their times and "swaps" counters can be compared.
constexpr std::uint64_t Seed = 20240611;

void GetCurrentPossibleSwapsReusingStorage(benchmark::State& state) {
    LoadedBoard loaded(static_cast<int>(state.range(0)), Seed);
    const GameBoard& board = loaded.board();
    // Declared outside the loop so that its storage can carry over from one iteration to the next.
    std::vector<Swap> swaps;
    for (auto _ : state) {
        board.GetCurrentPossibleSwaps(swaps);
        benchmark::DoNotOptimize(swaps.data());
        benchmark::ClobberMemory();
    }
    state.counters["swaps"] = static_cast<double>(swaps.size());
}
BENCHMARK(GetCurrentPossibleSwapsReusingStorage)->Arg(9)->Arg(12);

void GetCurrentPossibleSwapsNewList(benchmark::State& state) {
    LoadedBoard loaded(static_cast<int>(state.range(0)), Seed);
    const GameBoard& board = loaded.board();
    std::size_t count = 0;
    for (auto _ : state) {
        // Built and destroyed within each iteration, so the list's allocation and release are part
        // of the measured time.
        std::vector<Swap> swaps = board.GetCurrentPossibleSwaps();
        count = swaps.size();
        benchmark::DoNotOptimize(swaps.data());
    }
    state.counters["swaps"] = static_cast<double>(count);
}
BENCHMARK(GetCurrentPossibleSwapsNewList)->Arg(9)->Arg(12);

// Every pass of match handling starts with this scan; on a board without lines it finds nothing.
void GetMatchesToSolveWithoutLines(benchmark::State& state) {
    LoadedBoard loaded(static_cast<int>(state.range(0)), Seed);
    const GameBoard& board = loaded.board();
    for (auto _ : state) {
        std::vector<Lumora::Game::Common::Match> matches = board.GetMatchesToSolve();
        benchmark::DoNotOptimize(matches.data());
    }
}
BENCHMARK(GetMatchesToSolveWithoutLines)->Arg(9)->Arg(12);

} // namespace
