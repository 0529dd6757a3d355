#include "game/scenes/scene_buttons.h"

#include "engine/button.h"
#include "engine/game_object.h"

#include <string>
#include <vector>

namespace Lumora::Game::Scenes {

namespace {

bool Named(const Engine::GameObject& object, std::string_view name) {
    constexpr std::string_view suffix = "Button";
    const std::string& own = object.name;
    return own == name ||
           (own.size() == name.size() + suffix.size() && own.starts_with(name) && own.ends_with(suffix));
}

} // namespace

Engine::Button* FindButton(const Engine::GameObject& root, std::string_view name) {
    for (Engine::Button* button : root.GetComponentsInChildren<Engine::Button>()) {
        if (Named(button->gameObject(), name)) {
            return button;
        }
    }
    return nullptr;
}

} // namespace Lumora::Game::Scenes
