#pragma once

#include <functional>

namespace Lumora::Engine {
class Runtime;
}

namespace Lumora::Game::Scenes {
class BoardSession;
}

namespace Lumora::Platform::Sdl {

class SdlWindow;
class SceneRenderer;

// What the window's loop drives; the front end above fills it in.
struct WindowLoopHooks {
    // The run that gets the input and is drawn: the current game's (it changes between games).
    std::function<Engine::Runtime&()> currentRun;
    // The game whose board the keyboard plays; may be empty (no keyboard play).
    std::function<Game::Scenes::BoardSession*()> currentGame;
    // One frame of simulated time of the current run.
    std::function<void()> runFrame;
    // The renderer's output changed size, in pixels.
    std::function<void(int width, int height)> resized;
    // Escape was pressed.
    std::function<void()> escape;
    // Once per drawn picture, after the frames that led to it (the music's switch follows the setting).
    std::function<void()> afterFrames;
};

// The window's frame loop until SDL_QUIT (the window closed, or SIGINT / SIGTERM, which SDL turns into
// it): the events of the window fed to the current run, the frames the pacer says are due, then one
// picture drawn and presented. Returns when asked to quit.
void RunWindowLoop(SdlWindow& window, SceneRenderer& renderer, const WindowLoopHooks& hooks);

} // namespace Lumora::Platform::Sdl
