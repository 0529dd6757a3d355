#pragma once

#include "engine/event.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/invokers/host_channel.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace Lumora::Game::Invokers {

// The bridge to the host application that started the game: every operation is one call of a host
// method by name over the run's host channel. Its construction asks the host for the level, the
// currencies, the extra-move price and currency, the language, the event name and the power-up counts,
// and writes them into the stored settings and the manager's configuration. A failed call is logged
// ("Exception with calling {0} on Android: {1}") and its type's default (0, false, null) is used,
// except the purchase of diamonds, which a failure refuses.
class CityBuilder final : public Common::GameSceneInvoker {
public:
    // A null channel makes every call fail as an unreachable host would.
    explicit CityBuilder(std::unique_ptr<HostChannel> channel);
    ~CityBuilder() override;

    // The largest cascade count the board announced in this game.
    std::int32_t maxConsecutiveCascades = 0;
    // Moves spent in this game.
    std::int32_t movesMade = 0;
    // Power-ups used in this game.
    std::int32_t powerupsConsumed = 0;

    std::string GetLevelContentsToLoad() override;
    std::int32_t SpendSoftCurrency(int amount) override;
    // -1 (the purchase refused) when the call fails.
    std::int32_t SpendHardCurrency(int amount) override;
    bool CanUseQAMenu() override;
    bool ConsumeLife() override;
    bool ConsumeSelectedBoosters() override;
    void OnLoss() override;
    void OnGameFinished() override;
    void StopListening() override;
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

    void OnWin();
    void OnCascadeMatch(int consecutiveCascades);
    void OnMoveSpent();
    void BackToCityBuilder();

    // One host call: the answer as the channel gave it, with the failure logged and the value left at
    // its type's default.
    HostAnswer AndroidCall(std::string_view method, std::initializer_list<HostArgument> arguments,
                           HostResultType result);

private:
    std::int32_t CallInt(std::string_view method, std::initializer_list<HostArgument> arguments = {});
    // A count or an amount: a negative answer is logged and taken as 0.
    std::int32_t CallCount(std::string_view method);
    bool CallBool(std::string_view method, std::initializer_list<HostArgument> arguments = {});
    // Empty when the host answered null or the call failed.
    std::optional<std::string> CallString(std::string_view method,
                                          std::initializer_list<HostArgument> arguments = {});
    void CallVoid(std::string_view method, std::initializer_list<HostArgument> arguments = {});

    std::unique_ptr<HostChannel> channel_;
    Engine::Subscription winSubscription_;
    Engine::Subscription giveUpSubscription_;
    Engine::Subscription cascadeSubscription_;
    Engine::Subscription moveSubscription_;
};

} // namespace Lumora::Game::Invokers
