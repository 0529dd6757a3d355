#pragma once

#include "engine/event.h"
#include "engine/run_static.h"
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
    // Stops the base's listening; a concrete bridge stops its own in its destructor.
    virtual ~GameSceneInvoker();

    // These statics are per run (see Engine::RunValue): a fresh run has no bridge, no factory and level 0.
    struct StandaloneLevelSlot {
        static constexpr const char* Name = "GameSceneInvoker::standaloneLevel";
        std::int32_t value = 0;
    };
    struct InstanceSlot {
        static constexpr const char* Name = "GameSceneInvoker::_instance";
        GameSceneInvoker* value = nullptr;
    };
    static inline Engine::RunValue<StandaloneLevelSlot> standaloneLevel;
    static inline Engine::RunValue<InstanceSlot> _instance;

    // The run's current bridge; when there is none, the factory registered in the run (the host bridge)
    // makes one. Null while no factory is registered.
    static GameSceneInvoker* lastInstance();
    using Factory = std::function<std::unique_ptr<GameSceneInvoker>()>;
    // The invokers layer registers the one that builds the host bridge (Invokers::UseHostChannel).
    static void RegisterFactory(Factory factory);
    // Makes `invoker` the run's current bridge, owned by the run until replaced, forgotten or the run
    // ends; the one it replaces, and the last one at the end of the run, stop listening first.
    static GameSceneInvoker& Install(std::unique_ptr<GameSceneInvoker> invoker);

    virtual std::string GetLevelContentsToLoad() = 0;
    virtual std::int32_t SpendSoftCurrency(int amount) = 0;
    virtual std::int32_t SpendHardCurrency(int amount) = 0;
    virtual bool CanUseQAMenu() = 0;
    virtual bool ConsumeLife() = 0;
    virtual bool ConsumeSelectedBoosters() = 0;
    virtual void OnLoss() = 0;
    virtual void OnGameFinished() = 0;
    // Removes OnGameFinished from PostGameScene::GameFinished and OnLoss from ExitGamePopup::ExitEvent;
    // a concrete bridge removes its own listeners after calling this. Stopping twice does nothing more.
    virtual void StopListening();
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

protected:
    GameSceneInvoker() = default;

    // The base's part of a bridge's construction, which every concrete bridge's constructor runs first:
    // no bridge is current; OnLoss listens to ExitGamePopup::ExitEvent and OnGameFinished to
    // PostGameScene::GameFinished.
    void ListenToGameEnd();

    // Clears `_instance` when it is this bridge. When the run owns the bridge, it stops listening and is
    // deleted at the end of the frame, not at once: the caller may be the bridge's own listener.
    void ForgetInstance();

private:
    Engine::Subscription exitSubscription_;
    Engine::Subscription finishedSubscription_;
};

} // namespace Lumora::Game::Common
