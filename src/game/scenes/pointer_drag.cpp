/*
 * Turns a drag or a tap into pointer input spread over frames, running one frame after every input
 * so that the game sees each of them separately.
 */
#include "game/scenes/pointer_drag.h"

#include "engine/input.h"

#include <algorithm>
#include <cmath>

namespace Lumora::Game::Scenes {

namespace {

constexpr float CellsPerFrame = 0.2f;

} // namespace

void FeedDrag(Engine::Vector2 from, Engine::Vector2 to, float cells, const std::function<void()>& runFrame) {
    Engine::Input::Press(from);
    runFrame();
    // The small allowance keeps a whole number of steps from gaining one through rounding.
    const int steps = std::max(1, static_cast<int>(std::ceil(cells / CellsPerFrame - 1e-4f)));
    // One cell takes five moves, so seven frames with press and release; half a cell rounds up to
    // three moves. Even a zero-length drag moves once.
    for (int step = 1; step <= steps; ++step) {
        Engine::Input::Move(
            Engine::Vector2::Lerp(from, to, static_cast<float>(step) / static_cast<float>(steps)));
        runFrame();
    }
    Engine::Input::Release(to);
    runFrame();
}

void FeedTap(Engine::Vector2 point, const std::function<void()>& runFrame) {
    Engine::Input::Press(point);
    runFrame();
    Engine::Input::Release(point);
    runFrame();
}

} // namespace Lumora::Game::Scenes
