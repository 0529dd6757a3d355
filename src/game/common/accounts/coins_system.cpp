/*
 * Changes the stored coin and diamond counts and passes spending on to the bridge where there is
 * one. Coins are taken first and the bridge told after, while diamonds are taken only once the
 * bridge has agreed. The coinsUpdated callback comes last, when the new count is already stored.
 */
#include "game/common/accounts/coins_system.h"

#include "engine/log.h"
#include "engine/settings.h"
#include "game/common/bridge/game_scene_invoker.h"
#include "game/common/configuration/stored_keys.h"

#include <algorithm>
#include <limits>

namespace Lumora::Game::Common {

void CoinsSystem::SpendCoins(int amount) {
    if (amount < 0) {
        Engine::Log::Error("SpendCoins of a negative amount {} is ignored", amount);
        return;
    }
    auto& settings = Engine::Settings();
    // With 30 coins, spending 50 stores 0, yet the bridge below is passed the full 50.
    const std::int32_t coins = std::max(0, settings.GetInt(StoredKeys::NumCoins, 0) - amount);
    settings.SetInt(StoredKeys::NumCoins, coins);
    if (GameSceneInvoker* bridge = GameSceneInvoker::lastInstance()) {
        (void)bridge->SpendSoftCurrency(amount);
    }
    if (coinsUpdated) {
        coinsUpdated(coins);
    }
}

bool CoinsSystem::SpendDiamonds(int amount) {
    if (amount < 0) {
        Engine::Log::Error("SpendDiamonds of a negative amount {} is refused", amount);
        return false;
    }
    auto& settings = Engine::Settings();
    const std::int32_t diamonds = settings.GetInt(StoredKeys::NumDiamonds, 0);
    if (GameSceneInvoker* bridge = GameSceneInvoker::lastInstance()) {
        // An answer of 0 or more counts as agreement. A refusal returns before the stored count is
        // written.
        if (bridge->SpendHardCurrency(amount) < 0) {
            return false;
        }
    }
    settings.SetInt(StoredKeys::NumDiamonds, std::max(0, diamonds - amount));
    return true;
}

void CoinsSystem::BuyCoins(int amount) {
    if (amount < 0) {
        Engine::Log::Error("BuyCoins of a negative amount {} is ignored", amount);
        return;
    }
    auto& settings = Engine::Settings();
    // Summed in 64 bits so it can't overflow: 2147483000 + 1000 gives 2147484000, which is then
    // held at 2147483647.
    const std::int64_t sum = std::int64_t{settings.GetInt(StoredKeys::NumCoins, 0)} + amount;
    const auto coins =
        static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
    settings.SetInt(StoredKeys::NumCoins, coins);
    if (coinsUpdated) {
        coinsUpdated(coins);
    }
}

} // namespace Lumora::Game::Common
