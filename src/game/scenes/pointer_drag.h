#pragma once

#include "engine/math.h"

#include <functional>

namespace Lumora::Game::Scenes {

// A player's drag as the headless runner, bots and tests feed it: pressed at `from` in one frame,
// moved a fifth of a cell per frame along the straight line to `to`, released in one more frame.
// `cells` is the length of the drag in cells; `runFrame` runs one frame of the game.
void FeedDrag(Engine::Vector2 from, Engine::Vector2 to, float cells, const std::function<void()>& runFrame);

// Pressed in one frame, released in the next, at one point.
void FeedTap(Engine::Vector2 point, const std::function<void()>& runFrame);

} // namespace Lumora::Game::Scenes
