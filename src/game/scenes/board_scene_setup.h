#pragma once

#include "game/common/board/board_services.h"

#include <functional>
#include <string>
#include <vector>

namespace Lumora::Core {
class BaseScene;
}

namespace Lumora::Engine {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
class Scene;
} // namespace Lumora::Engine

namespace Lumora::Game::Common {
class FxPool;
class GameBoard;
class M3BoardLimits;
class TilePool;
} // namespace Lumora::Game::Common

namespace Lumora::Game::Scenes {

class BoardPlayDriver;

// The board's part of the game scene: camera, screen layout with the board's area, the pools and
// the board with its frame. The game scene builds it, and so do the headless runner and the tests of
// the rules, so that every consumer plays on the same objects.
struct BoardSceneObjects {
    Engine::Camera* camera = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::RectTransform* boardLimits = nullptr;
    Common::TilePool* tilePool = nullptr;
    Common::FxPool* fxPool = nullptr;
    Common::GameBoard* board = nullptr;
    Common::M3BoardLimits* frame = nullptr;
    // Null when a scene controller hands the board its input.
    BoardPlayDriver* driver = nullptr;
    // The scene controller's popup stack, over the canvas.
    Core::BaseScene* popups = nullptr;
};

// Every sound the board plays; registered with the sound manager while the board lives.
const std::vector<std::string>& BoardSoundNames();

struct BoardSceneOptions {
    // The scene's controller (the game scene): it is the popup stack, hands the board its input and
    // initialises the pools when it starts. Null: a plain popup stack, a play driver, and the pools
    // initialised here.
    Core::BaseScene* controller = nullptr;
    // Adds the display's behaviour to each praise text copy.
    std::function<void(Engine::GameObject&)> complimentTextBehaviour;
};

// Builds the objects in `scene` and registers the popup templates with the run's asset catalog; no
// level is loaded yet.
BoardSceneObjects BuildBoardScene(Engine::Scene& scene, const Common::BoardServices& services,
                                  const BoardSceneOptions& options = {});

} // namespace Lumora::Game::Scenes
