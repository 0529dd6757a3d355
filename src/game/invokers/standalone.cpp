/*
 * Plays the game without a host, answering the bridge's questions from the stored settings, the
 * manager's configuration and the level text given at construction. A life is taken at most once
 * until a win gives it back, and lifeTaken_ links ConsumeLife to OnWin for this. Booster choices
 * live in the settings: Selected reads them and ConsumeSelectedBoosters uses them up, so they have
 * to be read before that call.
 */
#include "game/invokers/standalone.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "game/common/accounts/coins_system.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/bridge/game_flow_events.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"

#include <array>
#include <utility>

namespace Lumora::Game::Invokers {

using Common::BoosterType;
using Common::PowerUpType;
namespace StoredKeys = Common::StoredKeys;

namespace {

// A missing manager and a missing lives system are treated alike: one warning and null, which
// callers take as nothing to change.
Common::LivesSystem* LivesAccount() {
    Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    if (manager == nullptr || manager->livesSystem == nullptr) {
        Engine::Log::Warn("No lives account to take a life from or give one back to");
        return nullptr;
    }
    return manager->livesSystem;
}

constexpr std::array<BoosterType, 3> Boosters = {BoosterType::Bomb, BoosterType::Firework,
                                                 BoosterType::CrystalBall};

// What a first game gets: one shovel.
constexpr std::array<std::pair<PowerUpType, std::int32_t>, 3> FirstPowerUps = {
    {{PowerUpType::OneTile, 1}, {PowerUpType::Cross, 0}, {PowerUpType::Switch, 0}}};

// The configuration's value for the type, or 0 when it has none.
std::int32_t
ConfiguredFor(const std::unordered_map<PowerUpType, std::int32_t> Common::GameConfiguration::*table,
              PowerUpType type) {
    // The table is chosen by member pointer, so cost and sale quantity share this lookup. A type
    // missing from the table gives 0, as does a missing manager.
    const Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    if (manager == nullptr) {
        return 0;
    }
    const auto& values = manager->gameConfig.*table;
    const auto it = values.find(type);
    return it == values.end() ? 0 : it->second;
}

} // namespace

Standalone::Standalone(int level, std::string levelContents) : levelContents_(std::move(levelContents)) {
    ListenToGameEnd();
    Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    if (manager != nullptr) {
        manager->lastSelectedLevel = level;
    }
    auto& settings = Engine::Settings();
    for (const auto& [type, count] : FirstPowerUps) {
        // Only absent keys are filled. A player who has used the first shovel has a stored 0,
        // which counts as present, so no new one is given at the next start.
        if (!settings.HasKey(StoredKeys::PowerUpCountKey(type))) {
            settings.SetInt(StoredKeys::PowerUpCountKey(type), count);
        }
    }
    if (manager != nullptr) {
        // Anything but "premium" is paid in coins, the one currency a game without a host earns.
        manager->gameConfig.extraMovesCostCurrency = "coins";
    }
    winSubscription_ = Common::GameSceneBase::WinEvent.Subscribe([this] { OnWin(); });
}

Standalone::~Standalone() {
    Standalone::StopListening();
}

// The exchange empties the member, so the destructor's call after OnGameFinished does not pass the
// same subscription again.
void Standalone::StopListening() {
    GameSceneInvoker::StopListening();
    if (Engine::Runtime::Current() == nullptr) {
        return;
    }
    Common::GameSceneBase::WinEvent.Unsubscribe(std::exchange(winSubscription_, {}));
}

// Coins come first because the return below ends the method when no life was taken. Clearing the
// mark in the same step as testing it gives one life back for one taken, even if the win is
// announced again.
void Standalone::OnWin() {
    Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    if (manager != nullptr && manager->coinsSystem != nullptr) {
        manager->coinsSystem->BuyCoins(CoinsForAWin);
    }
    if (!std::exchange(lifeTaken_, false)) {
        return;
    }
    if (Common::LivesSystem* lives = LivesAccount()) {
        lives->GiveBackLife();
    }
}

// Needs both the mark and stock: a booster marked 1 with a count of 0 is not selected.
bool Standalone::Selected(BoosterType type) const {
    const auto& settings = Engine::Settings();
    return settings.GetInt(StoredKeys::BoosterSelectedKey(type), 0) == 1 &&
           settings.GetInt(StoredKeys::BoosterCountKey(type), 0) > 0;
}

std::string Standalone::GetLevelContentsToLoad() {
    return levelContents_;
}

// The amount is not used: the answer is the stored coin balance as it stands, and nothing is
// deducted here.
std::int32_t Standalone::SpendSoftCurrency(int) {
    return Engine::Settings().GetInt(StoredKeys::NumCoins, 0);
}

std::int32_t Standalone::SpendHardCurrency(int) {
    return Engine::Settings().GetInt(StoredKeys::NumDiamonds, 0);
}

bool Standalone::CanUseQAMenu() {
    return false;
}

// Answers true in every case, so play is not held up by a missing lives account. In that case the
// mark stays false and a win gives no life back.
bool Standalone::ConsumeLife() {
    if (lifeTaken_) {
        return true;
    }
    if (Common::LivesSystem* lives = LivesAccount()) {
        lives->RemoveLife();
        lifeTaken_ = true;
    }
    return true;
}

bool Standalone::ConsumeSelectedBoosters() {
    auto& settings = Engine::Settings();
    for (const BoosterType type : Boosters) {
        // The count goes down before the mark is deleted, since Selected reads that mark. A
        // selected booster with 3 in stock is left with 2.
        if (Selected(type)) {
            const std::string count = StoredKeys::BoosterCountKey(type);
            settings.SetInt(count, settings.GetInt(count, 0) - 1);
        }
        const std::string selected = StoredKeys::BoosterSelectedKey(type);
        // The mark goes even when nothing was used, so a choice does not carry over into the next
        // game.
        if (settings.HasKey(selected)) {
            settings.DeleteKey(selected);
        }
    }
    return true;
}

void Standalone::OnLoss() {
    // The life went at the first action and is not given back; leaving before acting costs nothing.
}

void Standalone::OnGameFinished() {
    StopListening();
    ForgetInstance();
}

bool Standalone::FireworkBoosterSelected() {
    return Selected(BoosterType::Firework);
}

bool Standalone::BombBoosterSelected() {
    return Selected(BoosterType::Bomb);
}

bool Standalone::CrystalBallBoosterSelected() {
    return Selected(BoosterType::CrystalBall);
}

// Agrees without changing a stored count here.
bool Standalone::ConsumePowerUp(PowerUpType) {
    return true;
}

std::int32_t Standalone::GetPowerUpCost(PowerUpType type) {
    return ConfiguredFor(&Common::GameConfiguration::ingamePowerUpCost, type);
}

std::int32_t Standalone::GetPowerUpSaleQty(PowerUpType type) {
    return ConfiguredFor(&Common::GameConfiguration::ingamePowerUpAmount, type);
}

bool Standalone::AddPowerUps(PowerUpType, int) {
    return true;
}

bool Standalone::ShowConfirmations() {
    return false;
}

// The names cover the three types that FirstPowerUps lists; ColorBomb gets empty text, as it does
// for the description.
std::string Standalone::GetPowerUpName(PowerUpType type) {
    switch (type) {
    case PowerUpType::OneTile:
        return "Shovel";
    case PowerUpType::Cross:
        return "Rake";
    case PowerUpType::Switch:
        return "Gloves";
    default:
        return {};
    }
}

std::string Standalone::GetPowerUpDescription(PowerUpType type) {
    switch (type) {
    case PowerUpType::OneTile:
        return "Clear a single tile without using a move";
    case PowerUpType::Cross:
        return "Clear a vertical and horizonal line of tiles, with the center where you choose";
    case PowerUpType::Switch:
        return "Switch the content of two adjacent tiles";
    default:
        return {};
    }
}

void Standalone::TrackSpentHCForPowerUps(int, PowerUpType) {}

void Standalone::TrackSpentHCForExtraMoves(int, int) {}

} // namespace Lumora::Game::Invokers
