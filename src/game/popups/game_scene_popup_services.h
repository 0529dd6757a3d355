#pragma once

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {
class GameState;
class Goal;
class Level;
} // namespace Lumora::Game::Common

namespace Lumora::Game::Popups {

// What the in-game popups need of the game scene. The game scene (a Core::BaseScene) implements it; a
// popup whose parent scene does not is outside a game and leaves out what needs one (the goals popup
// calls no one back, the purchase buttons buy nothing).
class GameScenePopupServices {
public:
    virtual ~GameScenePopupServices() = default;

    // The goals popup has closed itself.
    virtual void OnLevelGoalsPopupClosed() = 0;
    // The how-to-play popup closes (it may also be opened from the pause menu during play).
    virtual void OnHowToPlayPopupClosed() = 0;
    // More moves or seconds were bought in the out-of-moves or out-of-time popup: play goes on.
    virtual void Continue() = 0;

    // The level being played and the board's game state.
    virtual const Common::Level& PlayedLevel() const = 0;
    virtual const Common::GameState& PlayedGameState() const = 0;

    // Makes the HUD's element for `goal` from the goal element factory's template, puts it under `parent`
    // without keeping its world placement and fills it with the sprites binder and `state`; null when
    // none can be made.
    virtual Engine::GameObject* CreateGoalElement(const Common::Goal& goal, Engine::GameObject& parent,
                                                  const Common::GameState& state) = 0;
};

} // namespace Lumora::Game::Popups
