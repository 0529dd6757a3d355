#pragma once

#include "core/base_scene.h"
#include "game/common/bridge/game_flow_events.h"

namespace Lumora::Game::Scenes {

// The scene every end of game changes to: its start raises GameFinished, on which the bridge stops
// listening and hands control back.
class PostGameScene : public Core::BaseScene, public Common::PostGameSceneBase {
public:
    static constexpr const char* SceneName = "PostGameScene";

protected:
    void Start() override;
};

} // namespace Lumora::Game::Scenes
