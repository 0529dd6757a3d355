#pragma once

#include "core/popup.h"
#include "game/common/bridge/game_flow_events.h"

#include <array>
#include <string>

namespace Lumora::Engine {
class GameObject;
class ParticleEffect;
class Text;
} // namespace Lumora::Engine

namespace Lumora::Game::Popups {

class GameScenePopupServices;
class LocalizedText;

// Opened when the moves or the time are used up with a goal unmet. "Play" buys more moves (in coins or,
// with the "premium" currency, diamonds) or seconds (in coins) and play goes on; "Exit" gives up
// (ExitEvent: the bridge reports a loss) and changes to the post-game scene; "Coins" opens the coins
// shop and comes back when the shop closes.
class NoMovesOrTimePopup : public Core::Popup, public Common::NoMovesOrTimePopupBase {
public:
    static constexpr const char* Path = "Popups/NoMovesOrTimePopup";
    static constexpr const char* PremiumCurrency = "premium";

    Engine::Text* numCoinsText = nullptr;
    Engine::Text* numDiamondsText = nullptr;
    LocalizedText* title1Text = nullptr;
    Engine::GameObject* goalGroup = nullptr;
    LocalizedText* numExtraMovesText = nullptr;
    Engine::Text* costText = nullptr;
    Engine::ParticleEffect* coinParticles = nullptr;
    Engine::ParticleEffect* diamondParticles = nullptr;
    Engine::GameObject* animationTriggerForContinue = nullptr;
    Engine::GameObject* animationTriggerForQuit = nullptr;
    // Title keys by limit type: moves, time.
    std::array<std::string, 2> localizedTitleForGameType{"match3_out_of_moves_title",
                                                         "match3_out_of_time_title"};
    // Not shown anywhere.
    std::array<std::string, 2> localizedSubtextForGameType;
    GameScenePopupServices* gameScene = nullptr;

    // Called by the game scene when the popup is open, before it starts.
    void SetGameScene(GameScenePopupServices* scene);

    void OnPlayButtonPressed();
    void OnExitButtonPressed();
    void OnCoinsButtonPressed();

protected:
    void Start() override;

private:
    // Spends the price of continuing; false (with the "Error" sound where the rules play it) when the
    // player cannot pay.
    bool Buy();

    // Acts once: a second press while the popup closes or the scene changes does nothing.
    bool acted_ = false;
};

} // namespace Lumora::Game::Popups
