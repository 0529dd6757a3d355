#pragma once

namespace Lumora::Engine {
class Canvas;
class Scene;
} // namespace Lumora::Engine

namespace Lumora::Game::Scenes {

class LoadingScene;

struct LoadingSceneObjects {
    LoadingScene* loadingScene = nullptr;
    Engine::Canvas* canvas = nullptr;
};

// Builds the loading screen in `scene`: its background and logo, the level and event texts, the advice
// picture (one per level of the first six, "Advice/level_1" ...), the progress bar and percentage, a
// slowly turning star beside them, the hidden play button, and the controller with its transition
// into the game scene.
LoadingSceneObjects BuildLoadingScene(Engine::Scene& scene);

} // namespace Lumora::Game::Scenes
