#pragma once

#include "game/common/board/board_services.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Lumora::Core {
class BaseScene;
}

namespace Lumora::App {

// Until the game scene runs headless, the runner stands in for it: it remembers what the rules ask
// the scene to do and what they show on the display, and reports both in the state. Popups open on
// the session's popup stack, as the game scene's own would.
class HeadlessSceneServices final : public Game::Common::GameSceneServices {
public:
    std::function<void(nlohmann::json)> report;
    bool powerUpMode = false;
    Core::BaseScene* popups = nullptr;

    void CheckEndGame() override {}
    void ShowComplimentText(Game::UI::ComplimentType type) override;
    bool PowerUpMode() const override { return powerUpMode; }
    void OpenWinPopup() override {}
    void DisablePowerUpMode() override { powerUpMode = false; }
    void OpenPopup(std::string_view path) override;
};

class HeadlessHud final : public Game::Common::GameUiServices {
public:
    std::string limitText;
    std::string scoreText;
    int progress = 0;
    Game::Common::LimitType limitType = Game::Common::LimitType::Moves;

    void SetLimitType(Game::Common::LimitType type) override { limitType = type; }
    void SetLimit(int limit) override { limitText = std::to_string(limit); }
    void SetLimitText(const std::string& text) override { limitText = text; }
    void SetGoals(const std::vector<const Game::Common::Goal*>&, const Game::Common::GameState&) override {}
    void SetStarScores(int, int, int) override {}
    void SetScore(int score) override { scoreText = std::to_string(score); }
    void SetProgressBar(int score) override { progress = score; }
    void UpdateGoals(const Game::Common::GameState&) override {}

    nlohmann::json ToJson() const;
};

} // namespace Lumora::App
