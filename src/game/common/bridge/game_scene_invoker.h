#pragma once

#include "game/common/vocabulary/enums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Lumora::Game::Common {

// Everything the game asks of whoever started it, and everything it reports back. The host bridge
// and the standalone bridge implement it in the invokers layer; the rules only see this class.
class GameSceneInvoker {
public:
    virtual ~GameSceneInvoker() = default;

    static inline std::int32_t standaloneLevel = 0;
    static inline GameSceneInvoker* _instance = nullptr;

    // The current bridge; when there is none, the registered factory (the host bridge) makes one.
    // Null while no factory is registered.
    static GameSceneInvoker* lastInstance();
    using Factory = std::function<std::unique_ptr<GameSceneInvoker>()>;
    static void RegisterFactory(Factory factory);
    // Makes `invoker` current, owned here until replaced or reset.
    static GameSceneInvoker& Install(std::unique_ptr<GameSceneInvoker> invoker);
    static void ResetStatics();

    virtual std::string GetLevelContentsToLoad() = 0;
    virtual std::int32_t SpendSoftCurrency(int amount) = 0;
    virtual std::int32_t SpendHardCurrency(int amount) = 0;
    virtual bool CanUseQAMenu() = 0;
    virtual bool ConsumeLife() = 0;
    virtual bool ConsumeSelectedBoosters() = 0;
    virtual void OnLoss() = 0;
    virtual void OnGameFinished() = 0;
    virtual void StopListening() {}
    virtual bool FireworkBoosterSelected() = 0;
    virtual bool BombBoosterSelected() = 0;
    virtual bool CrystalBallBoosterSelected() = 0;
    virtual bool ConsumePowerUp(PowerUpType type) = 0;
    virtual std::int32_t GetPowerUpCost(PowerUpType type) = 0;
    virtual std::int32_t GetPowerUpSaleQty(PowerUpType type) = 0;
    virtual bool AddPowerUps(PowerUpType type, int amount) = 0;
    virtual bool ShowConfirmations() = 0;
    virtual std::string GetPowerUpName(PowerUpType type) = 0;
    virtual std::string GetPowerUpDescription(PowerUpType type) = 0;
    virtual void TrackSpentHCForPowerUps(int spentAmount, PowerUpType type) = 0;
    virtual void TrackSpentHCForExtraMoves(int spentAmount, int movesBought) = 0;

    // True when no game was started before on this device.
    bool IsFirstTimePlaying() const;
    void GameStarted();
};

} // namespace Lumora::Game::Common
