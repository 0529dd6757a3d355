/*
 * Announces the finished game, then changes to the next scene if one is named.
 */
#include "game/scenes/post_game_scene.h"

#include "core/scene_transition.h"
#include "engine/game_object.h"

namespace Lumora::Game::Scenes {

void PostGameScene::Start() {
    BaseScene::Start();
    GameFinished.Raise();
    // Read after the event, so a value set by a listener counts.
    const std::string next = nextScene;
    if (!next.empty()) {
        auto& transition = gameObject().AddComponent<Core::SceneTransition>();
        transition.scene = next;
        transition.PerformTransition();
    }
}

} // namespace Lumora::Game::Scenes
