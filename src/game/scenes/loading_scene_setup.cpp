/*
 * Builds the loading screen's object tree in code and hands the parts that change while loading to
 * the LoadingScene controller. The canvas comes first, since the visible objects hang below it;
 * the controller sits on an object of its own beside the canvas. It is created before the titles,
 * the advice picture, the bar and the play button, because their addresses go straight into its
 * fields. Those fields and the returned struct are plain pointers into the given scene, which owns
 * the objects, so they are good for as long as that scene keeps them.
 */
#include "game/scenes/loading_scene_setup.h"

#include "core/scene_transition.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/popups/localized_text.h"
#include "game/scenes/expose_event_name_and_level.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/loading_scene.h"
#include "game/ui/adjust_canvas_to_resolution.h"
#include "game/ui/rotate_with_speed.h"

#include <string>

namespace Lumora::Game::Scenes {

namespace {

// The loop that fills the advice names counts from 1 up to and including this number, so a larger
// value needs a picture for every added level.
constexpr int AdvicePictureCount = 6;
// Above the scene loaded behind it, below the transition's overlay.
constexpr int LoadingCanvasSortingOrder = 1000;

// Gives an object its RectTransform with both anchors on one point. The rect therefore doesn't
// stretch with its parent: `size` is its full size and `position` its offset from that anchor
// point.
Engine::RectTransform& Place(Engine::GameObject& object, Engine::Vector2 anchor, Engine::Vector2 position,
                             Engine::Vector2 size) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Adds a picture centred on its parent's middle anchor. It is no raycast target, so it doesn't
// catch presses meant for the play button, and it keeps its proportions inside `size`.
Engine::Image& AddPicture(Engine::GameObject& parent, const char* name, std::string sprite,
                          Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject& object = parent.CreateChild(name);
    Place(object, {0.5f, 0.5f}, position, size);
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    image.preserveAspect = true;
    return image;
}

// Adds a title whose words come from a localization key. The Text has to exist first because the
// LocalizedText points at it, and ExposeEventNameAndLevel in turn points at the LocalizedText; all
// three share one object and so one lifetime.
Popups::LocalizedText& AddTitle(Engine::GameObject& parent, const char* name, std::string key,
                                Engine::Vector2 position, int fontSize) {
    Engine::GameObject& object = parent.CreateChild(name);
    Place(object, {0.5f, 0.5f}, position, {1000.0f, 120.0f});
    auto& text = object.AddComponent<Engine::Text>();
    text.fontSize = fontSize;
    auto& localized = object.AddComponent<Popups::LocalizedText>();
    localized.text = &text;
    localized.key = std::move(key);
    object.AddComponent<ExposeEventNameAndLevel>().localizedText = &localized;
    return localized;
}

} // namespace

LoadingSceneObjects BuildLoadingScene(Engine::Scene& scene) {
    LoadingSceneObjects objects;
    Engine::GameObject& canvasObject = scene.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvas.sortingOrder = LoadingCanvasSortingOrder;
    canvasObject.AddComponent<UI::AdjustCanvasToResolution>();
    objects.canvas = &canvas;

    Engine::GameObject& background = canvasObject.CreateChild("Background");
    auto& backgroundRect = background.AddComponent<Engine::RectTransform>();
    // Anchors on opposite corners with no size difference make the background cover the whole
    // canvas at whatever size the canvas takes.
    backgroundRect.SetAnchorMin({0.0f, 0.0f});
    backgroundRect.SetAnchorMax({1.0f, 1.0f});
    backgroundRect.SetSizeDelta({0.0f, 0.0f});
    background.AddComponent<Engine::Image>().sprite = "Loading/background";

    AddPicture(canvasObject, "Logo", "Loading/logo", {0.0f, 650.0f}, {800.0f, 400.0f});

    auto& controllerObject = scene.CreateObject("SceneController");
    auto& loading = controllerObject.AddComponent<LoadingScene>();
    loading.canvas = &canvas;
    auto& transition = controllerObject.AddComponent<Core::SceneTransition>();
    transition.scene = GameScene::SceneName;
    loading.sceneTransition = &transition;
    objects.loadingScene = &loading;

    loading.levelName = &AddTitle(canvasObject, "LevelName", "loading_level_name", {0.0f, 380.0f}, 84);
    loading.eventName = &AddTitle(canvasObject, "EventName", "loading_event_name", {0.0f, 280.0f}, 52);

    loading.explanation = &AddPicture(canvasObject, "Explanation", "", {0.0f, -100.0f}, {800.0f, 600.0f});
    // Level 1 lands at index 0, so the advice for level n is at explanations[n - 1].
    for (int level = 1; level <= AdvicePictureCount; ++level) {
        loading.explanations.push_back("Advice/level_" + std::to_string(level));
    }

    Engine::GameObject& bar = canvasObject.CreateChild("ProgressBar");
    // With centred rects the bar reaches from x -400 to 400. The star at 460 is 80 wide and so
    // begins at 420, leaving 20 units free between them.
    Place(bar, {0.5f, 0.5f}, {0.0f, -560.0f}, {800.0f, 48.0f});
    auto& barBackground = bar.AddComponent<Engine::Image>();
    barBackground.color = {0.0f, 0.0f, 0.0f, 0.35f};
    barBackground.raycastTarget = false;
    Engine::GameObject& fill = bar.CreateChild("Fill");
    auto& fillRect = fill.AddComponent<Engine::RectTransform>();
    fillRect.SetAnchorMin({0.0f, 0.0f});
    fillRect.SetAnchorMax({1.0f, 1.0f});
    fillRect.SetSizeDelta({0.0f, 0.0f});
    auto& fillImage = fill.AddComponent<Engine::Image>();
    fillImage.sprite = "progress_bar_fill";
    fillImage.fillAmount = 0.0f;
    fillImage.raycastTarget = false;
    // The controller gets the fill, not the dark bar behind it: progress is shown through
    // fillAmount, which starts at 0.
    loading.progressBar = &fillImage;

    Engine::GameObject& percentage = canvasObject.CreateChild("ProgressText");
    Place(percentage, {0.5f, 0.5f}, {0.0f, -640.0f}, {400.0f, 80.0f});
    auto& percentageText = percentage.AddComponent<Engine::Text>();
    percentageText.fontSize = 44;
    // The first text goes through the same formatter as later ones, so it reads "0%" and agrees
    // with the empty bar.
    percentageText.text = LoadingScene::ProgressText(0.0f);
    loading.progressText = &percentageText;

    // Turns while the screen is up, so a long load never looks frozen.
    AddPicture(canvasObject, "Spinner", "star_lit", {460.0f, -560.0f}, {80.0f, 80.0f})
        .gameObject()
        .AddComponent<UI::RotateWithSpeed>()
        .degPerSecond = 90.0f;

    Engine::GameObject& play = canvasObject.CreateChild("PlayButton");
    Place(play, {0.5f, 0.5f}, {0.0f, -760.0f}, {400.0f, 140.0f});
    play.AddComponent<Engine::Image>().sprite = "button";
    // The handler holds a reference to the controller. Both belong to the same scene; moving the
    // button out of it would leave the reference behind once the controller is gone.
    play.AddComponent<Engine::Button>().onClick.Subscribe([&loading] { loading.StartGame(); });
    Engine::GameObject& label = play.CreateChild("Label");
    Place(label, {0.5f, 0.5f}, {}, {380.0f, 120.0f});
    label.AddComponent<Engine::Text>().fontSize = 48;
    label.AddComponent<Popups::LocalizedText>().key = "loading_play_button";
    loading.playButton = &play;
    return objects;
}

} // namespace Lumora::Game::Scenes
