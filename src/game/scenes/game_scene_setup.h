#pragma once

#include "game/scenes/board_scene_setup.h"
#include "game/ui/game_ui_setup.h"

#include <functional>

namespace Lumora::Engine {
class Button;
class GameObject;
class Scene;
class SceneManager;
} // namespace Lumora::Engine

namespace Lumora::Game::Scenes {

class GameScene;

// The game scene as a level is played in it: the board's part, the HUD with the pause button, the
// place of the QA menu's button, the power-up overlay and the popup canvases, with the game scene as
// controller and services of the board.
struct GameSceneObjects {
    GameScene* gameScene = nullptr;
    BoardSceneObjects board;
    UI::GameUiObjects ui;
    // The safe area of the HUD ("GameUISafeArea") and the canvas popups open on ("UISafeAreaCanvas").
    Engine::GameObject* hudArea = nullptr;
    Engine::GameObject* popupArea = nullptr;
};

// Builds the game scene's objects in `scene`; its start (GameScene::StartScene) loads the level. The
// camera stays off while the scene is loaded behind the loading screen (DisableWhilePreloadingScene),
// so nothing of the board shows before the game scene is active.
GameSceneObjects BuildGameScene(Engine::Scene& scene);

// Registers the builders of the loading scene, the game scene and the post-game scene under their names,
// so that the loading screen and the scene transitions of the popups find them. `onGameSceneBuilt`, when
// given, is handed the objects of each game scene the scene manager builds.
void RegisterGameScenes(Engine::SceneManager& scenes,
                        std::function<void(const GameSceneObjects&)> onGameSceneBuilt = {});

} // namespace Lumora::Game::Scenes
