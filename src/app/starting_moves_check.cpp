#include "app/starting_moves_check.h"

#include "engine/log_capture.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/common/board/game_board.h"
#include "game/scenes/board_scene_setup.h"

#include <fmt/format.h>

namespace Lumora::App {

namespace {

constexpr int SeedsTried = 8;

bool HasUsableMove(const std::string& levelText, std::uint64_t seed) {
    // A run of its own, with a fresh in-memory store: the fill must not touch the player's settings.
    Engine::Runtime runtime;
    Engine::Random::SeedGame(seed);
    Engine::Scene& scene = runtime.sceneManager().CreateScene("CheckScene");
    runtime.sceneManager().SetActiveScene(scene);
    const Game::Scenes::BoardSceneObjects objects = Game::Scenes::BuildBoardScene(scene, {});
    objects.board->LoadLevel(levelText);
    return objects.board->HasPossibleSwapWithoutBoosters() || objects.board->IsColorBombSwapPossible();
}

} // namespace

std::optional<std::string> FindStartingBoardWithoutMove(const std::string& levelText) {
    // The fill must not print the board's own log lines.
    const Engine::LogCapture quiet(Engine::LogLevel::Error, Engine::StderrEcho::Silence);
    int withoutMove = 0;
    for (int seed = 1; seed <= SeedsTried; ++seed) {
        if (!HasUsableMove(levelText, static_cast<std::uint64_t>(seed))) {
            ++withoutMove;
        }
    }
    if (withoutMove == 0) {
        return std::nullopt;
    }
    return fmt::format("the starting board has no usable move in {} of {} seeded fills", withoutMove,
                       SeedsTried);
}

} // namespace Lumora::App
