#pragma once

// The board fixture with the real display in place of the recording one: the HUD built under the
// scene's canvas as the game scene builds it, handed to the board as its display and power-up bar.

#include "core/base_scene.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/settings.h"
#include "game/common/board_fixture.h"
#include "game/ui/buy_power_up_button.h"
#include "game/ui/game_ui.h"
#include "game/ui/game_ui_setup.h"
#include "game/ui/power_up_bar.h"
#include "game/ui/power_up_scene.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Lumora::Testing {

// What the power-up buttons asked of the scene, as "arm 1" or "buy 0".
class RecordingPowerUpScene final : public Game::UI::PowerUpScene {
public:
    bool awarding = false;
    std::vector<std::string> requests;

    bool CurrentlyAwarding() const override { return awarding; }
    void EnablePowerUpMode(Game::UI::BuyPowerUpButton& button) override {
        requests.push_back("arm " + std::to_string(static_cast<int>(button.powerUpType)));
    }
    void OpenBuyPowerUpPopup(Game::UI::BuyPowerUpButton& button) override {
        requests.push_back("buy " + std::to_string(static_cast<int>(button.powerUpType)));
    }
};

class GameUiFixture : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ui = Game::UI::BuildGameUi(objects.popups->canvas->gameObject(), &powerUpScene);
        gameUi = ui.gameUi;
        board->services.gameUi = ui.gameUi;
        board->services.powerUpBar = ui.powerUpBar;
    }

    Game::UI::HudView View() const { return gameUi->View(); }

    long SoundCount(const std::string& name) const {
        const std::vector<std::string> played = SoundsPlayed();
        return std::count(played.begin(), played.end(), name);
    }

    RecordingPowerUpScene powerUpScene;
    Game::UI::GameUiObjects ui;
    Game::UI::GameUi* gameUi = nullptr;
};

} // namespace Lumora::Testing
