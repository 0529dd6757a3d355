#pragma once

#include "engine/math.h"
#include "engine/ui_pick.h"
#include "platform/sdl/keyboard_cursor.h"

#include <SDL_events.h>

#include <cstdint>
#include <functional>

namespace Lumora::Engine {
class Runtime;
}

namespace Lumora::Game::Scenes {
class BoardSession;
}

namespace Lumora::Platform::Sdl {

// How window coordinates map onto the renderer's pixels, the engine's screen: a high-DPI window has
// more pixels than window units. The engine's screen has its origin at the bottom-left, y up.
struct WindowScale {
    float x = 1.0f;
    float y = 1.0f;
    int pixelWidth = 0;
    int pixelHeight = 0;

    // A point in window units (origin top-left) on the engine's screen.
    Engine::Vector2 ToScreen(float windowX, float windowY) const {
        return {windowX * x, static_cast<float>(pixelHeight) - windowY * y};
    }
};

// Mouse and touch become the run's pointer (Runtime::input(), read by the rules at the next frame) and
// clicks on the layout's buttons; Escape presses the pause button. Touch drives the primary button
// with the first finger down; the mouse events SDL makes up from touches are ignored, so a touch counts
// once. The mouse's left, right and middle buttons are the pointer's 0, 1 and 2. The keys of keyboard
// play (see KeyboardCursor) drive the same pointer over the board of the current game.
class SdlInput {
public:
    using CurrentGame = std::function<Game::Scenes::BoardSession*()>;

    // Without `currentGame` the keys of keyboard play do nothing.
    explicit SdlInput(std::function<void()> onEscape, CurrentGame currentGame = {})
        : onEscape_(std::move(onEscape)), currentGame_(std::move(currentGame)) {}

    // Handles one event for `run`; answers whether it was an input event it knows.
    bool Handle(const SDL_Event& event, Engine::Runtime& run, const WindowScale& scale);

    // After each frame of `run`: the keyboard's next pointer step, once the last one has been applied.
    void AfterFrame(Engine::Runtime& run);

    // The keyboard's cursor and focus over the picture just drawn; `screenHeight` in pixels.
    void DrawMarks(SDL_Renderer* renderer, int screenHeight) const;

    const KeyboardCursor& cursor() const { return cursor_; }

private:
    Game::Scenes::BoardSession* PlayedGame() const { return currentGame_ ? currentGame_() : nullptr; }

    void Down(Engine::Runtime& run, Engine::Vector2 screen, int button);
    void Up(Engine::Runtime& run, Engine::Vector2 screen, int button);

    std::function<void()> onEscape_;
    CurrentGame currentGame_;
    KeyboardCursor cursor_;
    Engine::ButtonClicks clicks_;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

} // namespace Lumora::Platform::Sdl
