#pragma once

#include "game/common/vocabulary/enums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Lumora::Game::Common {

class ScoreOverride {
public:
    virtual ~ScoreOverride() = default;

    std::int32_t score = 0;

    virtual bool MatchesTile(TileScoreType type) const = 0;
    virtual bool MatchesElement(ElementType type) const = 0;
    virtual std::unique_ptr<ScoreOverride> Clone() const = 0;

protected:
    ScoreOverride() = default;
    ScoreOverride(const ScoreOverride&) = default;
    ScoreOverride& operator=(const ScoreOverride&) = default;
};

class TileScore : public ScoreOverride {
public:
    TileScoreType type = TileScoreType::NormalCandy;

    bool MatchesTile(TileScoreType tileType) const override { return tileType == type; }
    bool MatchesElement(ElementType) const override { return false; }
    std::unique_ptr<ScoreOverride> Clone() const override { return std::make_unique<TileScore>(*this); }
};

class ElementScore : public ScoreOverride {
public:
    ElementType type = ElementType::None;

    bool MatchesTile(TileScoreType) const override { return false; }
    bool MatchesElement(ElementType elementType) const override { return elementType == type; }
    std::unique_ptr<ScoreOverride> Clone() const override { return std::make_unique<ElementScore>(*this); }
};

struct ResolutionOverride {
    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float zoomLevel = 0;
    float canvasScalingMatch = 0;
};

// A coin pack of the shop.
struct IapItem {
    std::string storeId;
    std::int32_t numCoins = 0;
    std::int32_t discount = 0;
    bool mostPopular = false;
    bool bestValue = false;
    CoinIcon coinIcon = CoinIcon::VerySmall;
};

struct DailyBonusItem {
    DailyBonusType type = DailyBonusType::Coins1;
    std::int32_t amount = 0;
};

struct SpinWheelItem {
    DailyBonusType type = DailyBonusType::Coins1;
    std::int32_t amount = 0;
};

// Settings that hold for every level. A new object holds the defaults that a document's missing
// fields keep. Copies are deep: the board keeps its own, the bridges change the manager's.
class GameConfiguration {
public:
    GameConfiguration();
    GameConfiguration(const GameConfiguration& other);
    GameConfiguration& operator=(const GameConfiguration& other);
    GameConfiguration(GameConfiguration&&) noexcept = default;
    GameConfiguration& operator=(GameConfiguration&&) noexcept = default;
    ~GameConfiguration() = default;

    std::int32_t maxLives = 0;
    std::int32_t timeToNextLife = 0;
    std::int32_t livesRefillCost = 0;
    std::int32_t initialCoins = 0;
    std::int32_t numExtraMoves = 0;
    std::int32_t extraMovesCost = 0;
    // "premium" means diamonds, anything else coins. Empty when the document has none.
    std::string extraMovesCostCurrency;
    std::int32_t numExtraTime = 0;
    std::int32_t extraTimeCost = 0;
    std::int32_t defaultTileScore = 0;
    std::vector<std::unique_ptr<ScoreOverride>> scoreOverrides;
    std::unordered_map<PowerUpType, std::int32_t> ingamePowerUpAmount;
    std::unordered_map<PowerUpType, std::int32_t> ingamePowerUpCost;
    float defaultZoomLevel = 0;
    float defaultCanvasScalingMatch = 0;
    std::vector<ResolutionOverride> resolutionOverrides;
    std::string adsGameIdIos;
    std::string adsGameIdAndroid;
    bool adsTestMode = false;
    std::int32_t rewardedAdCoins = 0;
    std::vector<IapItem> iapItems;
    std::vector<DailyBonusItem> dailyBonus;
    std::int32_t spinWheelCost = 0;
    std::int32_t spinWheelCostIncrement = 0;
    std::vector<SpinWheelItem> spinWheelItems;

    // The first TileScore of that type, else defaultTileScore. The overload for a board tile, which
    // tells the kind from the tile, lives with the tile family.
    int GetTileScore(TileScoreType type) const;
    int GetTileScore(const class Tile& tile) const;
    // The first ElementScore of that type, else defaultTileScore.
    int GetElementScore(ElementType type) const;
    // The zoom of the first resolution override of the current screen's size, else defaultZoomLevel.
    float GetZoomLevel() const;
    float GetZoomLevel(int screenWidth, int screenHeight) const;
    // The same rule for how the screen layout scales between width and height.
    float GetCanvasScalingMatch() const;
    float GetCanvasScalingMatch(int screenWidth, int screenHeight) const;

private:
    const ResolutionOverride* FindResolutionOverride(int screenWidth, int screenHeight) const;
};

} // namespace Lumora::Game::Common
