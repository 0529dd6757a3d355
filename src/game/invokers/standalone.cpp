#include "game/invokers/standalone.h"

#include "engine/log.h"
#include "engine/settings.h"
#include "game/common/accounts/lives_system.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"

namespace Lumora::Game::Invokers {

using Common::PowerUpType;
namespace StoredKeys = Common::StoredKeys;

namespace {

void TakeOneLife() {
    Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    if (manager == nullptr || manager->livesSystem == nullptr) {
        Engine::Log::Warn("No lives account to take a life from");
        return;
    }
    manager->livesSystem->RemoveLife();
}

// The configuration's value for the type, or 0 when it has none.
std::int32_t
ConfiguredFor(const std::unordered_map<PowerUpType, std::int32_t> Common::GameConfiguration::*table,
              PowerUpType type) {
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
    settings.SetInt(StoredKeys::PowerUpCountKey(PowerUpType::OneTile), 1);
    settings.SetInt(StoredKeys::PowerUpCountKey(PowerUpType::Cross), 0);
    settings.SetInt(StoredKeys::PowerUpCountKey(PowerUpType::Switch), 0);
    if (manager != nullptr) {
        manager->gameConfig.extraMovesCostCurrency = "premium";
    }
}

std::string Standalone::GetLevelContentsToLoad() {
    return levelContents_;
}

std::int32_t Standalone::SpendSoftCurrency(int) {
    return Engine::Settings().GetInt(StoredKeys::NumCoins, 0);
}

std::int32_t Standalone::SpendHardCurrency(int) {
    return Engine::Settings().GetInt(StoredKeys::NumDiamonds, 0);
}

bool Standalone::CanUseQAMenu() {
    return false;
}

bool Standalone::ConsumeLife() {
    TakeOneLife();
    return true;
}

bool Standalone::ConsumeSelectedBoosters() {
    return true;
}

void Standalone::OnLoss() {
    TakeOneLife();
}

void Standalone::OnGameFinished() {
    StopListening();
    ForgetInstance();
}

bool Standalone::FireworkBoosterSelected() {
    return false;
}

bool Standalone::BombBoosterSelected() {
    return false;
}

bool Standalone::CrystalBallBoosterSelected() {
    return false;
}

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
