#include "app/starting_moves_check.h"

#include "core/sound_manager.h"
#include "engine/log_capture.h"
#include "engine/memory_key_value_store.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/common/board/game_board.h"
#include "game/scenes/board_scene_setup.h"

#include <fmt/format.h>

#include <memory>

namespace Lumora::App {

namespace {

constexpr int SeedsTried = 8;

bool HasUsableMove(const std::string& levelText, std::uint64_t seed) {
    Engine::Random::SeedGame(seed);
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.sceneManager().CreateScene("CheckScene");
    runtime.sceneManager().SetActiveScene(scene);
    const Game::Scenes::BoardSceneObjects objects = Game::Scenes::BuildBoardScene(scene, {});
    objects.board->LoadLevel(levelText);
    return !objects.board->GetPossibleSwapsWithoutBoosters().empty() || objects.board->IsColorBombSwapPossible();
}

} // namespace

std::optional<std::string> FindStartingBoardWithoutMove(const std::string& levelText) {
    // The fill must not touch the player's stored settings or print the board's own log lines.
    const Engine::LogCapture quiet(Engine::LogLevel::Error, Engine::StderrEcho::Silence);
    Engine::UseSettings(std::make_shared<Engine::MemoryKeyValueStore>());
    int withoutMove = 0;
    for (int seed = 1; seed <= SeedsTried; ++seed) {
        if (!HasUsableMove(levelText, static_cast<std::uint64_t>(seed))) {
            ++withoutMove;
        }
    }
    Core::SoundManager::ResetForTests();
    if (withoutMove == 0) {
        return std::nullopt;
    }
    return fmt::format("the starting board has no usable move in {} of {} seeded fills", withoutMove, SeedsTried);
}

} // namespace Lumora::App
