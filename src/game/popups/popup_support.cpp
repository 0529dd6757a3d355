/*
 * Gives the popups null-tolerant access to the game's shared services and a few object helpers.
 * Configuration and Coins both go through one manager lookup, which logs when there is no manager,
 * so callers just test for null.
 */
#include "game/popups/popup_support.h"

#include "core/sound_manager.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/invokers/city_builder.h"

namespace Lumora::Game::Popups::Support {

namespace {

Common::PuzzleMatchManager* Manager() {
    Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    if (manager == nullptr) {
        Engine::Log::Error("A popup needs the game's manager, and the run has none");
    }
    return manager;
}

// An inactive object ends the search of its whole subtree, so an active child under an inactive
// parent is not found. The object itself is tested before its children.
Engine::GameObject* FindUnder(Engine::GameObject& object, std::string_view name) {
    if (!object.activeSelf()) {
        return nullptr;
    }
    if (object.name == name) {
        return &object;
    }
    Engine::Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        if (Engine::GameObject* found = FindUnder(transform.GetChild(i).gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Common::GameConfiguration* Configuration() {
    Common::PuzzleMatchManager* manager = Manager();
    return manager != nullptr ? &manager->gameConfig : nullptr;
}

// Null has two causes, each logged once per call: no manager, or a manager without a coin account.
Common::CoinsSystem* Coins() {
    Common::PuzzleMatchManager* manager = Manager();
    if (manager != nullptr && manager->coinsSystem == nullptr) {
        Engine::Log::Error("A popup needs the coin account, and the manager has none");
    }
    return manager != nullptr ? manager->coinsSystem : nullptr;
}

Common::GameSceneInvoker* Bridge() {
    return Common::GameSceneInvoker::lastInstance();
}

bool HostKeepsTheBooks() {
    // A cast of a null bridge gives null, so a run without a bridge answers false.
    return dynamic_cast<const Invokers::CityBuilder*>(Bridge()) != nullptr;
}

std::int32_t Stored(std::string_view key) {
    // A key that was never stored reads as 0.
    return Engine::Settings().GetInt(key, 0);
}

void PlaySound(std::string_view clipName) {
    (void)Core::SoundManager::Instance().Play(clipName);
}

std::string FormatCount(std::int64_t value) {
    return Engine::FormatNumber(value, "n0", Engine::Localization::Current().SelectedLocale());
}

// An existing group is reused, so calling this twice does not add a second one.
void StopTakingPresses(Engine::GameObject& popup) {
    auto* group = popup.GetComponent<Engine::CanvasGroup>();
    if (group == nullptr) {
        group = &popup.AddComponent<Engine::CanvasGroup>();
    }
    group->interactable = false;
}

// Roots are searched in scene order and the first match wins when names repeat.
Engine::GameObject* FindActiveObject(const Engine::Scene& scene, std::string_view name) {
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        if (Engine::GameObject* found = FindUnder(scene.GetRoot(i), name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace Lumora::Game::Popups::Support
