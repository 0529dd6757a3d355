#pragma once

namespace Lumora::Engine {
class Scene;
class SceneManager;
} // namespace Lumora::Engine

namespace Lumora::Game::Scenes {

class LevelMapScene;

// Builds the level map's objects in `scene`: the background, the scrolling path, the coins and lives
// bar with the coins shop and lives refill buttons ("Coins", "Refill"), and the popup canvases.
LevelMapScene& BuildLevelMapScene(Engine::Scene& scene);

// Registers the level map under its name and makes every end of game change back to it: the standalone
// game's loop of map, level, post-game, map. Registers the game scenes too.
void RegisterLevelMapScene(Engine::SceneManager& scenes);

} // namespace Lumora::Game::Scenes
