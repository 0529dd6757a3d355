/*
 * Copies the manager's configuration once, at start; a configuration assigned to the manager later
 * does not appear here.
 */
#include "game/scenes/expose_game_config.h"

#include "game/common/configuration/puzzle_match_manager.h"

namespace Lumora::Game::Scenes {

void ExposeGameConfig::Start() {
    if (const Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance) {
        gameConfig = manager->gameConfig;
    }
}

} // namespace Lumora::Game::Scenes
