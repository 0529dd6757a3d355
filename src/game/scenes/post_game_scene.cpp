#include "game/scenes/post_game_scene.h"

namespace Lumora::Game::Scenes {

void PostGameScene::Start() {
    BaseScene::Start();
    GameFinished.Raise();
}

} // namespace Lumora::Game::Scenes
