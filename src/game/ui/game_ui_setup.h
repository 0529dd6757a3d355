#pragma once

#include <array>

namespace Lumora::Engine {
class Button;
class GameObject;
} // namespace Lumora::Engine

namespace Lumora::Game::UI {

class BuyPowerUpButton;
class GameUi;
class PowerUpBar;
class PowerUpScene;

// The display's part of the game scene, as BuildGameUi makes it.
struct GameUiObjects {
    // The root, "GameUI", a child of the canvas; it carries the GameUi.
    Engine::GameObject* root = nullptr;
    GameUi* gameUi = nullptr;
    PowerUpBar* powerUpBar = nullptr;
    // For the power-up types 0, 1 and 2.
    std::array<BuyPowerUpButton*, 3> powerUpButtons{};
    // "SettingsButton" under "GameUISafeArea": the pause button, whose clicks the scene handles.
    Engine::Button* pauseButton = nullptr;
};

// Builds the display under the canvas object: the top bar with the limit, the goals, the score and
// the score bar with its stars, the power-up bar at the bottom and the pause button, laid out around
// the board's area (between 15% and 85% of the height). `scene` receives the power-up buttons' presses
// (it may be null: the buttons then do nothing). Registers the praise words with the run's asset
// catalog. The display starts empty; the board fills it when a level is loaded, once it is handed the
// GameUi and the PowerUpBar as its services.
GameUiObjects BuildGameUi(Engine::GameObject& canvas, PowerUpScene* scene);

} // namespace Lumora::Game::UI
