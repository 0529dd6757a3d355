/*
 * Creates the "Manager" scene with one object that carries the lives and coin accounts and, added
 * last, the manager itself.
 */
#include "game/scenes/manager_setup.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "game/common/accounts/coins_system.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/configuration/puzzle_match_manager.h"

namespace Lumora::Game::Scenes {

Common::PuzzleMatchManager& StartPuzzleMatchManager(Engine::SceneManager& scenes,
                                                    std::optional<std::string> configurationDocument) {
    Engine::Scene& scene = scenes.CreateScene("Manager");
    Engine::GameObject& manager = scene.CreateObject("PuzzleMatchManager");
    // The accounts first: the manager finds them on its object when it wakes.
    manager.AddComponent<Common::LivesSystem>();
    manager.AddComponent<Common::CoinsSystem>();
    // The optional document is passed on as it came, so an empty one reaches the manager as empty.
    // The object owns the component; callers get a reference.
    return manager.AddComponent<Common::PuzzleMatchManager>(std::move(configurationDocument));
}

} // namespace Lumora::Game::Scenes
