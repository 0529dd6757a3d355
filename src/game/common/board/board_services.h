#pragma once

#include "game/common/vocabulary/compliment_type.h"
#include "game/common/vocabulary/enums.h"

#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Game::Common {

class GameState;
class Goal;
class Level;

// What the rules need of the game scene. The real scene implements it; tests of the rules and the
// headless runner use small doubles, so the board never includes scene headers.
class GameSceneServices {
public:
    virtual ~GameSceneServices() = default;
    virtual void CheckEndGame() = 0;
    virtual void ShowComplimentText(UI::ComplimentType type) = 0;
    virtual bool PowerUpMode() const = 0;
    virtual void OpenWinPopup() = 0;
    virtual void DisablePowerUpMode() = 0;
    virtual void OpenPopup(std::string_view path) = 0;
};

// What the rules show on the in-game display.
class GameUiServices {
public:
    virtual ~GameUiServices() = default;
    virtual void SetLimitType(LimitType limitType) = 0;
    // Shown as a plain number.
    virtual void SetLimit(int limit) = 0;
    // Shown as given (the countdown's "mm:ss").
    virtual void SetLimitText(const std::string& text) = 0;
    virtual void SetGoals(const std::vector<const Goal*>& goals, const GameState& state) = 0;
    virtual void SetStarScores(int score1, int score2, int score3) = 0;
    virtual void SetScore(int score) = 0;
    virtual void SetProgressBar(int score) = 0;
    virtual void UpdateGoals(const GameState& state) = 0;
};

// The bar of power-up buttons, given the level whenever one is read.
class PowerUpBarServices {
public:
    virtual ~PowerUpBarServices() = default;
    virtual void SetData(const Level& level) = 0;
};

// The HUD's button that armed power-up mode: its power-up and the count it shows. The board shows the
// count left after a use; the button outlives the use it armed.
class PowerUpButton {
public:
    virtual ~PowerUpButton() = default;
    virtual PowerUpType GetPowerUpType() const = 0;
    virtual void UpdateAmount(int amount) = 0;
};

// Handed to the board when the scene starts. Any link may be null: the board then skips that call.
struct BoardServices {
    GameSceneServices* gameScene = nullptr;
    GameUiServices* gameUi = nullptr;
    PowerUpBarServices* powerUpBar = nullptr;
};

} // namespace Lumora::Game::Common
