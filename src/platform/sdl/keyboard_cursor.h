#pragma once

#include "engine/math.h"
#include "engine/object_ref.h"

#include <SDL.h>

#include <deque>
#include <optional>

namespace Lumora::Engine {
class Button;
class Runtime;
} // namespace Lumora::Engine

namespace Lumora::Game::Scenes {
class BoardSession;
}

namespace Lumora::Platform::Sdl {

// One step of the pointer that a key stands for, on the engine's screen (origin bottom-left).
struct PointerStep {
    enum class Kind { Press, Move, Release };
    Kind kind = Kind::Press;
    Engine::Vector2 screen;
};

// Keyboard play: the keys stand for the pointer, so the rules see a player's press and drag and nothing
// else. The arrows move a cursor over the cells; Space presses the pointer on the cursor's cell and
// holds it; an arrow while it is held moves the pointer onto the neighbour's centre, into that cell's
// collider, and the cursor with it; letting go of Space releases it there. While a popup is open the
// board keys rest: Tab (Shift+Tab back) walks the top popup's buttons that take presses and Enter
// clicks the focused one at its centre. With no popup open Tab walks the HUD's buttons (pause and the
// power-ups) the same way, and the next board key hands back to the cursor. On the level map Tab walks the
// map's buttons (or its top popup's), so the standalone game is played from the map with the keys alone.
//
// Each step waits for the frame after the one before it has been applied, so that a press, a drag and
// a release typed faster than the frames still reach the rules in three frames, as a mouse's would.
class KeyboardCursor {
public:
    // What a key does now for `game` (null when no board is playing); answers whether it is a key of
    // keyboard play. The steps it makes are queued for TakeStep.
    bool KeyDown(const SDL_KeyboardEvent& key, Game::Scenes::BoardSession* game);
    bool KeyUp(const SDL_KeyboardEvent& key, Game::Scenes::BoardSession* game);

    // The next queued step, once the run has applied every pointer event fed to it; none otherwise.
    std::optional<PointerStep> TakeStep(Engine::Runtime& run);

    // The mouse or a finger took over: the cursor and the focus are not drawn until the next key.
    void Hide() { shown_ = false; }

    // Draws the cursor over its cell (while no popup is open) and a frame round the focused button
    // (while its popup is on top), in the renderer's pixels, y down; `screenHeight` is the engine
    // screen's height.
    void Draw(SDL_Renderer* renderer, Game::Scenes::BoardSession* game, int screenHeight) const;

    int x() const { return x_; }
    int y() const { return y_; }
    bool held() const { return held_; }
    // The focused button when its popup is still on top; null otherwise.
    Engine::Button* FocusedButton(Game::Scenes::BoardSession* game) const;

private:
    void Follow(Game::Scenes::BoardSession* game);
    void MoveBy(Game::Scenes::BoardSession& game, int dx, int dy);
    void WalkFocus(Game::Scenes::BoardSession& game, bool backwards);

    std::deque<PointerStep> steps_;
    const Game::Scenes::BoardSession* following_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    bool held_ = false;
    bool shown_ = false;
    Engine::ObjectRef focusPopup_;
    Engine::ObjectRef focus_;
};

} // namespace Lumora::Platform::Sdl
