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

// The level map of a player who has won `setup.level - 1` levels (stars and best scores stored), no
// frame run yet.
std::unique_ptr<Game::Scenes::BoardSession> StartLevelMap(const GamePictureSetup& setup);

// The same game as the window starts it: behind the loading screen, no frame run yet.
std::unique_ptr<Game::Scenes::BoardSession> StartBehindLoadingScreen(const GamePictureSetup& setup);

} // namespace Lumora::Platform::Sdl::Testing
