#pragma once

#include <string>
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

struct GameSceneObjects;

// How a press by name went: pressed, or why not.
struct NamedPress {
    bool pressed = false;
    std::string error;
};

// Presses a button of the game scene by name, as a player reaches it: of the top popup when a popup is
// open, else of the HUD; "Pause" is the HUD's pause button either way (it stays reachable above every
// popup), and refused while it does nothing (before play has begun, after the game has ended). The
// scenario runner's "press" and the window's Escape key both come here.
NamedPress PressNamedButton(const GameSceneObjects& objects, std::string_view name);

} // namespace Lumora::Game::Scenes
