#pragma once

#include "game/scenes/version.h"

#include <cstdint>
#include <string>

namespace Lumora::Game::Scenes {

// The build's own settings record; nothing in the game reads it.
struct GameConfigData {
    std::string env = "QA";
    bool qaMenu = true;
    bool standaloneBuild = false;
    std::int32_t buildVersion = 1;
    Version version{0, 0, 1};
};

} // namespace Lumora::Game::Scenes
