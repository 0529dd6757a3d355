/*
 * Builds the object trees of the game scene and the post-game scene in code and registers their
 * builders, with the loading scene's, at the scene manager. BuildGameScene goes from controller to
 * board, HUD, power-up overlay and popup canvases, and stores pointers to what it made in the
 * controller, the board's services and the returned GameSceneObjects. Those pointers tie together
 * parts that need each other, so a step that is moved must still come after the steps whose
 * results it reads.
 */
#include "game/scenes/game_scene_setup.h"

#include "core/disable_while_preloading_scene.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/text.h"
#include "game/common/board/game_board.h"
#include "game/popups/qa_templates.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/loading_scene.h"
#include "game/scenes/loading_scene_setup.h"
#include "game/scenes/post_game_scene.h"
#include "game/ui/adjust_canvas_to_resolution.h"
#include "game/ui/async_compliment_text.h"
#include "game/ui/game_ui.h"
#include "game/ui/game_ui_setup.h"
#include "game/ui/power_up_bar.h"

namespace Lumora::Game::Scenes {

namespace {

// Anchors on opposite corners of the parent with a zero size delta give the object its parent's
// rectangle, whatever size that has. The RectTransform is added here, so callers pass an object
// that has none yet.
Engine::RectTransform& Stretch(Engine::GameObject& object) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return rect;
}

// The dark overlay with the armed power-up's description, hidden until a power-up is armed.
void BuildPowerUpOverlay(Engine::GameObject& canvas, GameScene& gameScene) {
    Engine::GameObject& panel = canvas.CreateChild("IngamePowerUpPanel");
    Stretch(panel);
    auto& image = panel.AddComponent<Engine::Image>();
    image.color = {0.0f, 0.0f, 0.0f, 0.6f};
    // The panel covers the whole canvas and stays active while invisible; as a raycast target it
    // would take presses meant for the board and the HUD beneath it.
    image.raycastTarget = false;
    panel.AddComponent<Engine::CanvasGroup>().alpha = 0.0f;
    gameScene.ingamePowerUpPanel = &image;

    Engine::GameObject& label = canvas.CreateChild("IngamePowerUpText");
    auto& rect = label.AddComponent<Engine::RectTransform>();
    // Both anchors on one point make the size delta the real size: a 900 by 200 box, centred
    // across the canvas at 80% of its height, which is 1536 units up on a canvas 1920 high.
    rect.SetAnchorMin({0.5f, 0.8f});
    rect.SetAnchorMax({0.5f, 0.8f});
    rect.SetSizeDelta({900.0f, 200.0f});
    auto& text = label.AddComponent<Engine::Text>();
    text.fontSize = 48;
    label.AddComponent<Engine::CanvasGroup>().alpha = 0.0f;
    gameScene.ingamePowerUpText = &text;
}

void BuildPostGameScene(Engine::Scene& scene) {
    Engine::GameObject& canvasObject = scene.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvasObject.AddComponent<UI::AdjustCanvasToResolution>();
    auto& controller = scene.CreateObject("SceneController").AddComponent<PostGameScene>();
    controller.canvas = &canvas;
}

} // namespace

GameSceneObjects BuildGameScene(Engine::Scene& scene) {
    GameSceneObjects objects;
    // The controller first: the board is handed it as its scene services.
    auto& gameScene = scene.CreateObject("SceneController").AddComponent<GameScene>();
    objects.gameScene = &gameScene;

    // Only the controller exists at this point. The HUD is built on the board's canvas, so its
    // entries in the services can only follow later.
    Common::BoardServices services;
    services.gameScene = &gameScene;
    BoardSceneOptions options;
    options.controller = &gameScene;
    options.complimentTextBehaviour = UI::AddComplimentTextBehaviour;
    objects.board = BuildBoardScene(scene, services, options);
    gameScene.gameBoard = objects.board.board;
    gameScene.fxPool = objects.board.fxPool;
    objects.board.camera->gameObject().AddComponent<Core::DisableWhilePreloadingScene>();
    objects.board.canvas->gameObject().AddComponent<UI::AdjustCanvasToResolution>();

    // Drawn in this order: the board's area, the HUD, the power-up overlay, the popups, the full-screen
    // popups.
    Engine::GameObject& canvas = objects.board.canvas->gameObject();
    objects.ui = UI::BuildGameUi(canvas, &gameScene);
    gameScene.gameUi = objects.ui.gameUi;
    // These two services are set on the board itself, since it was built before the HUD. Code that
    // reads them has to run after this point.
    objects.board.board->services.gameUi = objects.ui.gameUi;
    objects.board.board->services.powerUpBar = objects.ui.powerUpBar;
    gameScene.pauseButton = objects.ui.pauseButton;
    // The lambda refers to the GameScene component, not to a local, so it stays valid after this
    // function returns for as long as the controller lives.
    objects.ui.pauseButton->onClick.Subscribe([&gameScene] { gameScene.OnPauseButtonPressed(); });
    // BuildGameUi has to create a child with exactly this name, because the result is dereferenced
    // at once.
    Engine::GameObject& hudArea = *objects.ui.root->Find("GameUISafeArea");
    objects.hudArea = &hudArea;
    Engine::GameObject& qaMenu = hudArea.CreateChild("QAMenu");
    auto& qaRect = qaMenu.AddComponent<Engine::RectTransform>();
    // Anchors and pivot at (0, 1) put the top left corner of the 160 by 160 square on the top left
    // corner of the HUD's safe area.
    qaRect.SetAnchorMin({0.0f, 1.0f});
    qaRect.SetAnchorMax({0.0f, 1.0f});
    qaRect.SetPivot({0.0f, 1.0f});
    qaRect.SetSizeDelta({160.0f, 160.0f});
    gameScene.QAMenu = &qaMenu;
    gameScene.QAMenuTemplate = Popups::QAButtonTemplate();

    BuildPowerUpOverlay(canvas, gameScene);

    Engine::GameObject& popupArea = canvas.CreateChild("UISafeAreaCanvas");
    Stretch(popupArea);
    gameScene.safeAreaCanvas = &popupArea.AddComponent<Engine::Canvas>();
    objects.popupArea = &popupArea;
    Engine::GameObject& fullscreen = canvas.CreateChild("FullscreenPopupContainer");
    Stretch(fullscreen);
    gameScene.fullscreenPopupContainer = &fullscreen;
    return objects;
}

void RegisterGameScenes(Engine::SceneManager& scenes,
                        std::function<void(const GameSceneObjects&)> onGameSceneBuilt) {
    scenes.RegisterScene(LoadingScene::SceneName, [](Engine::Scene& scene) { BuildLoadingScene(scene); });
    scenes.RegisterScene(GameScene::SceneName,
                         [onGameSceneBuilt = std::move(onGameSceneBuilt)](Engine::Scene& scene) {
                             const GameSceneObjects objects = BuildGameScene(scene);
                             // The callback is optional, and calling an empty std::function would
                             // throw. It runs last, when the pointers in `objects` are filled in.
                             if (onGameSceneBuilt) {
                                 onGameSceneBuilt(objects);
                             }
                         });
    scenes.RegisterScene(PostGameScene::SceneName, BuildPostGameScene);
}

} // namespace Lumora::Game::Scenes
