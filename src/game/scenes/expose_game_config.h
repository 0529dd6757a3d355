#pragma once

#include "engine/component.h"
#include "game/common/configuration/game_configuration.h"

namespace Lumora::Game::Scenes {

// Shows the manager's game configuration on a scene object, for inspection.
class ExposeGameConfig : public Engine::Component {
public:
    Common::GameConfiguration gameConfig;

protected:
    // Copies the configuration of the run's manager; without a manager it keeps the defaults.
    void Start() override;
};

} // namespace Lumora::Game::Scenes
