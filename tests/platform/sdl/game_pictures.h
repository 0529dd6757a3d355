#pragma once

#include "game/scenes/board_session.h"

#include <cstdint>
#include <memory>

namespace Lumora::Platform::Sdl::Testing {

// A real game scene of a built-in level at the window's size, played through the headless session,
// with the first-game help already seen.
struct GamePictureSetup {
    int level = 3;
    std::uint64_t seed = 7;
    int width = 720;
    int height = 1280;
};

std::unique_ptr<Game::Scenes::BoardSession> StartGameScene(const GamePictureSetup& setup);

} // namespace Lumora::Platform::Sdl::Testing
