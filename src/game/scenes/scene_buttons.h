#pragma once

#include <string_view>

namespace Lumora::Engine {
class Button;
class GameObject;
} // namespace Lumora::Engine

namespace Lumora::Game::Scenes {

// The button a player reaches by name under `root`, for the front ends without a pointer on the
// layout (the scenario runner, the demo): the first active button, depth-first in sibling order, whose
// object is named `name` or `name` + "Button" ("QA" finds "QAButton"). Null when none.
Engine::Button* FindButton(const Engine::GameObject& root, std::string_view name);

} // namespace Lumora::Game::Scenes
