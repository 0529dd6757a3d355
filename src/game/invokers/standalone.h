#pragma once

#include "engine/event.h"
#include "game/common/bridge/game_scene_invoker.h"

#include <cstdint>
#include <string>

namespace Lumora::Game::Invokers {

// The bridge for a game without a host: backed by the stored settings and the game configuration, it
// plays the given built-in level, asks nothing and reports to nobody. Purchases are paid from the stored
// currencies alone, extra moves in coins. The power-up counts are the stored ones (a first game gets one
// shovel); the boosters are those the start popup chose from the ones owned. A life goes at the first
// action and comes back on a win, so only a lost or abandoned game costs one.
class Standalone final : public Common::GameSceneInvoker {
public:
    // What a won game earns, in coins.
    static constexpr int CoinsForAWin = 50;

    // `levelContents`, when given, is played in place of the built-in level (a front end that brings its
    // own document, such as the scenario runner); the level number stays the one the game records.
    explicit Standalone(int level, std::string levelContents = {});

    std::string GetLevelContentsToLoad() override;
    std::int32_t SpendSoftCurrency(int amount) override;
    std::int32_t SpendHardCurrency(int amount) override;
    bool CanUseQAMenu() override;
    bool ConsumeLife() override;
    bool ConsumeSelectedBoosters() override;
    void OnLoss() override;
    void OnGameFinished() override;
    bool FireworkBoosterSelected() override;
    bool BombBoosterSelected() override;
    bool CrystalBallBoosterSelected() override;
    bool ConsumePowerUp(Common::PowerUpType type) override;
    std::int32_t GetPowerUpCost(Common::PowerUpType type) override;
    std::int32_t GetPowerUpSaleQty(Common::PowerUpType type) override;
    bool AddPowerUps(Common::PowerUpType type, int amount) override;
    bool ShowConfirmations() override;
    std::string GetPowerUpName(Common::PowerUpType type) override;
    std::string GetPowerUpDescription(Common::PowerUpType type) override;
    void TrackSpentHCForPowerUps(int spentAmount, Common::PowerUpType type) override;
    void TrackSpentHCForExtraMoves(int spentAmount, int movesBought) override;

    ~Standalone() override;
    void StopListening() override;

private:
    void OnWin();
    bool Selected(Common::BoosterType type) const;

    std::string levelContents_;
    bool lifeTaken_ = false;
    Engine::Subscription winSubscription_;
};

} // namespace Lumora::Game::Invokers
