/*
 * Supplies the default configuration, deep copies and the lookups of scores and screen settings.
 * The lookups share one pattern: walk a list in order, take the first entry that matches, and fall
 * back on a default field when none does. Nothing is cached, so a change to the public fields
 * shows in the next lookup.
 */
#include "game/common/configuration/game_configuration.h"

#include "engine/screen.h"

namespace Lumora::Game::Common {

// The amount cannot be derived from the bonus type: Coins3 stands for both 30 and 40 in the two
// lists, and Coins6 for both 300 and 500 on the wheel. Fields not listed here keep the initial
// values from the class.
GameConfiguration::GameConfiguration()
    : ingamePowerUpAmount{{PowerUpType::OneTile, 1},
                          {PowerUpType::Cross, 1},
                          {PowerUpType::Switch, 1},
                          {PowerUpType::ColorBomb, 1}},
      ingamePowerUpCost{{PowerUpType::OneTile, 100},
                        {PowerUpType::Cross, 100},
                        {PowerUpType::Switch, 100},
                        {PowerUpType::ColorBomb, 100}},
      dailyBonus{{DailyBonusType::Coins1, 10}, {DailyBonusType::Coins2, 20}, {DailyBonusType::Coins3, 30},
                 {DailyBonusType::Coins3, 40}, {DailyBonusType::Coins4, 50}, {DailyBonusType::Coins5, 100},
                 {DailyBonusType::Coins6, 300}},
      spinWheelItems{{DailyBonusType::Coins1, 10},  {DailyBonusType::Coins2, 20},
                     {DailyBonusType::Coins3, 30},  {DailyBonusType::Coins3, 40},
                     {DailyBonusType::Coins4, 50},  {DailyBonusType::Coins5, 100},
                     {DailyBonusType::Coins6, 300}, {DailyBonusType::Coins6, 500}} {}

// Written by hand because scoreOverrides holds unique_ptrs, which cannot be copied. A field added
// to the class must be added to this list too, or copies silently get its initial value.
GameConfiguration::GameConfiguration(const GameConfiguration& other)
    : maxLives(other.maxLives), timeToNextLife(other.timeToNextLife), livesRefillCost(other.livesRefillCost),
      initialCoins(other.initialCoins), numExtraMoves(other.numExtraMoves),
      extraMovesCost(other.extraMovesCost), extraMovesCostCurrency(other.extraMovesCostCurrency),
      numExtraTime(other.numExtraTime), extraTimeCost(other.extraTimeCost),
      defaultTileScore(other.defaultTileScore), ingamePowerUpAmount(other.ingamePowerUpAmount),
      ingamePowerUpCost(other.ingamePowerUpCost), defaultZoomLevel(other.defaultZoomLevel),
      defaultCanvasScalingMatch(other.defaultCanvasScalingMatch),
      resolutionOverrides(other.resolutionOverrides), adsGameIdIos(other.adsGameIdIos),
      adsGameIdAndroid(other.adsGameIdAndroid), adsTestMode(other.adsTestMode),
      rewardedAdCoins(other.rewardedAdCoins), iapItems(other.iapItems), dailyBonus(other.dailyBonus),
      spinWheelCost(other.spinWheelCost), spinWheelCostIncrement(other.spinWheelCostIncrement),
      spinWheelItems(other.spinWheelItems) {
    scoreOverrides.reserve(other.scoreOverrides.size());
    for (const auto& entry : other.scoreOverrides) {
        // Clone() keeps the concrete class of the entry. A null stays null in its place, so
        // indexes agree between the copy and the source.
        scoreOverrides.push_back(entry ? entry->Clone() : nullptr);
    }
}

GameConfiguration& GameConfiguration::operator=(const GameConfiguration& other) {
    if (this != &other) {
        // The copy is completed before anything here changes, so an exception while copying leaves
        // this object as it was. The move that follows cannot throw.
        GameConfiguration copy(other);
        *this = std::move(copy);
    }
    return *this;
}

int GameConfiguration::GetTileScore(TileScoreType type) const {
    for (const auto& entry : scoreOverrides) {
        // Order decides between duplicates: with two TileScore entries for NormalCandy, scoring 60
        // and then 90, the result is 60. ElementScore entries answer false here and are passed
        // over.
        if (entry && entry->MatchesTile(type)) {
            return entry->score;
        }
    }
    return defaultTileScore;
}

int GameConfiguration::GetElementScore(ElementType type) const {
    for (const auto& entry : scoreOverrides) {
        if (entry && entry->MatchesElement(type)) {
            return entry->score;
        }
    }
    return defaultTileScore;
}

const ResolutionOverride* GameConfiguration::FindResolutionOverride(int screenWidth, int screenHeight) const {
    for (const auto& entry : resolutionOverrides) {
        // Both sides must match exactly, with no nearest size and no rotation: an entry for 1080
        // by 1920 does not apply to a 1920 by 1080 screen.
        if (entry.width == screenWidth && entry.height == screenHeight) {
            // The pointer goes into the vector, so it must not be kept across a change to
            // resolutionOverrides.
            return &entry;
        }
    }
    return nullptr;
}

float GameConfiguration::GetZoomLevel(int screenWidth, int screenHeight) const {
    const auto* entry = FindResolutionOverride(screenWidth, screenHeight);
    // A matching entry wins even if its zoomLevel is still the initial 0; the default applies just
    // when no entry matches.
    return entry ? entry->zoomLevel : defaultZoomLevel;
}

float GameConfiguration::GetZoomLevel() const {
    return GetZoomLevel(Engine::Screen::Width(), Engine::Screen::Height());
}

float GameConfiguration::GetCanvasScalingMatch(int screenWidth, int screenHeight) const {
    const auto* entry = FindResolutionOverride(screenWidth, screenHeight);
    return entry ? entry->canvasScalingMatch : defaultCanvasScalingMatch;
}

float GameConfiguration::GetCanvasScalingMatch() const {
    return GetCanvasScalingMatch(Engine::Screen::Width(), Engine::Screen::Height());
}

} // namespace Lumora::Game::Common
