#pragma once

#include "core/base_scene.h"
#include "engine/run_static.h"
#include "game/common/bridge/game_flow_events.h"

#include <string>

namespace Lumora::Game::Scenes {

// The scene every end of game changes to: its start raises GameFinished, on which the bridge stops
// listening and hands control back. In the standalone game it then changes on to `nextScene` (the level
// map); with a host it stays, as the host takes over.
class PostGameScene : public Core::BaseScene, public Common::PostGameSceneBase {
public:
    static constexpr const char* SceneName = "PostGameScene";

    // Per run; empty in a fresh run.
    struct NextSceneSlot {
        static constexpr const char* Name = "PostGameScene::nextScene";
        std::string value;
    };
    static inline Engine::RunValue<NextSceneSlot> nextScene;

protected:
    void Start() override;
};

} // namespace Lumora::Game::Scenes
