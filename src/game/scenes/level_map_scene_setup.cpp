/*
 * Builds the level map scene in code and registers it together with the game scenes.
 * BuildLevelMapScene creates the canvas and the LevelMapScene controller first, then the visible
 * parts from back to front, storing in the controller each object it has to update later. The
 * level buttons are not made here: the controller creates them under `path` when it starts, so its
 * pointers must be set by then. Registration also points the post-game scene back to the map.
 */
#include "game/scenes/level_map_scene_setup.h"

#include "engine/asset_catalog.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "game/popups/level_start_popup.h"
#include "game/popups/popup_templates.h"
#include "game/scenes/game_scene_setup.h"
#include "game/scenes/level_map_scene.h"
#include "game/scenes/post_game_scene.h"

namespace Lumora::Game::Scenes {

namespace {

// Makes the object fill its parent: the anchors span it from corner to corner and the zero size
// delta adds nothing.
Engine::RectTransform& Stretch(Engine::GameObject& object) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return rect;
}

// Positions count from the middle of the parent's top edge, so a negative y lies below it. Returns
// the new transform so that a caller can adjust it further, as the top bar does with its pivot.
Engine::RectTransform& PlaceAtTop(Engine::GameObject& object, Engine::Vector2 size,
                                  Engine::Vector2 position) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin({0.5f, 1.0f});
    rect.SetAnchorMax({0.5f, 1.0f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// `x` is the centre of the pair, with the icon 110 units to its left and the number 40 to its
// right. For the coins, x = -250 puts the icon at -360 and the number at -210. The returned text
// is the one LevelMapScene::Refresh writes to.
Engine::Text& AddCounter(Engine::GameObject& bar, const char* name, const char* icon, float x) {
    Engine::GameObject& iconObject = bar.CreateChild(std::string(name) + "Icon");
    PlaceAtTop(iconObject, {90.0f, 90.0f}, {x - 110.0f, -80.0f});
    iconObject.AddComponent<Engine::Image>().sprite = icon;
    Engine::GameObject& object = bar.CreateChild(name);
    PlaceAtTop(object, {240.0f, 90.0f}, {x + 40.0f, -80.0f});
    auto& text = object.AddComponent<Engine::Text>();
    text.fontSize = 52;
    return text;
}

} // namespace

LevelMapScene& BuildLevelMapScene(Engine::Scene& scene) {
    // Both registrations come before the controller exists, so the templates are in the catalog
    // before a button can open a popup.
    Popups::RegisterPopupTemplates(Engine::AssetCatalog::Current());
    Popups::LevelStartPopup::RegisterTemplate(Engine::AssetCatalog::Current());

    Engine::GameObject& canvasObject = scene.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.referenceResolution = {1080.0f, 1920.0f};
    Stretch(canvasObject);
    auto& map = scene.CreateObject("SceneController").AddComponent<LevelMapScene>();
    map.canvas = &canvas;

    Engine::GameObject& background = canvasObject.CreateChild("Background");
    Stretch(background);
    background.AddComponent<Engine::Image>().sprite = "Map/background";
    // The background fills the canvas and only decorates, so it takes no part in pointer hits.
    background.GetComponent<Engine::Image>()->raycastTarget = false;

    Engine::GameObject& path = canvasObject.CreateChild("Path");
    // Filling the canvas puts the bottom edge of `path` on the bottom of the screen at scroll 0,
    // and the level buttons are anchored to that edge.
    Stretch(path);
    map.path = &path;

    Engine::GameObject& bar = canvasObject.CreateChild("TopBar");
    // With the pivot on its top edge, the bar hangs 180 units down from the top of the canvas.
    PlaceAtTop(bar, {1080.0f, 180.0f}, {0.0f, 0.0f}).SetPivot({0.5f, 1.0f});
    bar.AddComponent<Engine::Image>().sprite = "Map/top_bar";
    map.coinsText = &AddCounter(bar, "NumCoins", "coins_icon", -250.0f);
    map.livesText = &AddCounter(bar, "NumLives", "Map/heart", 230.0f);
    Engine::GameObject& coins = bar.CreateChild("CoinsButton");
    PlaceAtTop(coins, {90.0f, 90.0f}, {-20.0f, -80.0f});
    coins.AddComponent<Engine::Image>().sprite = "Map/plus";
    // The handler keeps a reference to the controller component, which has to live as long as the
    // button can be pressed.
    coins.AddComponent<Engine::Button>().onClick.Subscribe([&map] { map.OnCoinsButtonPressed(); });
    Engine::GameObject& refill = bar.CreateChild("RefillButton");
    PlaceAtTop(refill, {90.0f, 90.0f}, {460.0f, -80.0f});
    refill.AddComponent<Engine::Image>().sprite = "Map/plus";
    map.refillButton = &refill.AddComponent<Engine::Button>();
    map.refillButton->onClick.Subscribe([&map] { map.OnRefillButtonPressed(); });

    // Created last, so the popups are drawn above the path and the top bar.
    Engine::GameObject& popupArea = canvasObject.CreateChild("UISafeAreaCanvas");
    Stretch(popupArea);
    map.safeAreaCanvas = &popupArea.AddComponent<Engine::Canvas>();
    Engine::GameObject& fullscreen = canvasObject.CreateChild("FullscreenPopupContainer");
    Stretch(fullscreen);
    map.fullscreenPopupContainer = &fullscreen;
    return map;
}

void RegisterLevelMapScene(Engine::SceneManager& scenes) {
    RegisterGameScenes(scenes);
    scenes.RegisterScene(LevelMapScene::SceneName, [](Engine::Scene& scene) { BuildLevelMapScene(scene); });
    // A static setting, so it holds for every post-game scene until something changes it.
    PostGameScene::nextScene = std::string(LevelMapScene::SceneName);
}

} // namespace Lumora::Game::Scenes
