/*
 * Finds and presses buttons by object name in place of a pointer. PressNamedButton first decides
 * where to look, then searches there with FindButton, and reports a failure as text instead of
 * throwing.
 */
#include "game/scenes/scene_buttons.h"

#include "core/popup.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/json_limits.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_scene_setup.h"

#include <string>
#include <vector>

namespace Lumora::Game::Scenes {

namespace {

// The length check makes the match exact: "QA" fits "QAButton", whose 8 characters are 2 + 6, but
// not "QAExtraButton", although that has the same beginning and end.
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

NamedPress PressNamedButton(const GameSceneObjects& objects, std::string_view name) {
    const GameScene& scene = *objects.gameScene;
    Engine::Button* button = nullptr;
    std::string where;
    if (name == "Pause") {
        button = scene.pauseButton;
        where = "the HUD";
        // A missing pause button skips this refusal and is reported further down as not found.
        if (button != nullptr && !scene.PauseButtonActs()) {
            return {false, "the pause button does nothing before play has begun or after the game has ended"};
        }
    } else if (!scene.currentPopups.empty()) {
        // An open popup hides the HUD from the search even if its object is already gone: the
        // button then stays null and the press fails, rather than reaching a HUD button
        // underneath.
        const Engine::GameObject* top = scene.currentPopups.back().Get();
        const auto* popup = top != nullptr ? top->GetComponent<Core::Popup>() : nullptr;
        where = "the top popup " +
                Engine::QuoteForMessage(popup != nullptr ? popup->resourcePath : std::string());
        button = top != nullptr ? FindButton(*top, name) : nullptr;
    } else {
        where = "the HUD";
        button = FindButton(*objects.ui.root, name);
    }
    if (button == nullptr) {
        return {false, "no button " + Engine::QuoteForMessage(name) + " on " + where};
    }
    // Press itself has the last word, so a button that is found can still refuse.
    if (!button->Press()) {
        return {false, "the button " + Engine::QuoteForMessage(name) + " on " + where +
                           " does not accept presses now"};
    }
    return {true, {}};
}

} // namespace Lumora::Game::Scenes
