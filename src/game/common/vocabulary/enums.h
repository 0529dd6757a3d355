#pragma once

#include <cstdint>

// The numbers are part of the level and configuration documents, which may write a member by number:
// never renumber a member.
namespace Lumora::Game::Common {

// Also the index order of every per-colour list.
enum class CandyColor : std::int32_t {
    Blue = 0,
    Green = 1,
    Orange = 2,
    Purple = 3,
    Red = 4,
    Yellow = 5,
};

inline constexpr int CandyColorCount = 6;

// Values 0 to 5 equal the CandyColor of the same colour; the game converts between the two by number.
enum class CandyType : std::int32_t {
    BlueCandy = 0,
    GreenCandy = 1,
    OrangeCandy = 2,
    PurpleCandy = 3,
    RedCandy = 4,
    YellowCandy = 5,
    RandomCandy = 6,
};

enum class ElementType : std::int32_t {
    None = 0,
    Honey = 1,
    Ice = 2,
    Jelly = 3,
    Water = 4,
};

enum class SpecialBlockType : std::int32_t {
    WoodenCrate = 0,
    Sand = 1,
    Unbreakable = 2,
    PotSprout = 3,
};

enum class CollectableType : std::int32_t {
    BeachBall = 0,
    FloatyUnicorn = 1,
    PotFlower = 2,
};

// Decoded arithmetically (see special_candy_decoding.h): every value of 18 or more is the colour bomb.
enum class SpecialCandyType : std::int32_t {
    BlueCandyHorizontalStriped = 0,
    GreenCandyHorizontalStriped = 1,
    OrangeCandyHorizontalStriped = 2,
    PurpleCandyHorizontalStriped = 3,
    RedCandyHorizontalStriped = 4,
    YellowCandyHorizontalStriped = 5,
    BlueCandyVerticalStriped = 6,
    GreenCandyVerticalStriped = 7,
    OrangeCandyVerticalStriped = 8,
    PurpleCandyVerticalStriped = 9,
    RedCandyVerticalStriped = 10,
    YellowCandyVerticalStriped = 11,
    BlueCandyWrapped = 12,
    GreenCandyWrapped = 13,
    OrangeCandyWrapped = 14,
    PurpleCandyWrapped = 15,
    RedCandyWrapped = 16,
    YellowCandyWrapped = 17,
    ColorBomb = 18,
};

enum class AwardedSpecialCandyType : std::int32_t {
    Striped = 0,
    Wrapped = 1,
};

enum class StripeDirection : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
};

enum class PowerUpType : std::int32_t {
    OneTile = 0,
    Cross = 1,
    Switch = 2,
    ColorBomb = 3,
};

inline constexpr int PowerUpTypeCount = 4;

enum class BoosterType : std::int32_t {
    None = 0,
    Bomb = 1,
    Firework = 2,
    CrystalBall = 3,
};

enum class LimitType : std::int32_t {
    Moves = 0,
    Time = 1,
};

enum class TileScoreType : std::int32_t {
    NormalCandy = 0,
    SpecialCandy = 1,
    SpecialBlock = 2,
    Collectable = 3,
};

enum class DestroyAllType : std::int32_t {
    None = 0,
    SpecialBlock = 1,
    Element = 2,
};

// A set of two bits: the player's own move, and whether sand may spread after the following gravity.
enum class HandleStrategy : std::int32_t {
    IsCascadeMatch = 0,
    IsPlayerMatch = 1,
    CanExpandSand = 2,
    IsPlayerMatchThatCanExpandSand = 3,
};

constexpr HandleStrategy operator|(HandleStrategy a, HandleStrategy b) {
    return static_cast<HandleStrategy>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr HandleStrategy operator&(HandleStrategy a, HandleStrategy b) {
    return static_cast<HandleStrategy>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

constexpr bool HasFlag(HandleStrategy value, HandleStrategy flag) {
    return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) ==
           static_cast<std::int32_t>(flag);
}

enum class ConsiderMatchMode : std::int32_t {
    FirstMatchOnly = 0,
    AllMatches = 1,
};

// Rewards of the daily bonus and the spin wheel of the meta-game screens.
enum class DailyBonusType : std::int32_t {
    Coins1 = 0,
    Coins2 = 1,
    Coins3 = 2,
    Coins4 = 3,
    Coins5 = 4,
    Coins6 = 5,
    Lives = 6,
    Lollipop = 7,
    Bomb = 8,
    Switch = 9,
    ColorBomb = 10,
};

enum class CoinIcon : std::int32_t {
    VerySmall = 0,
    Small = 1,
    MediumSmall = 2,
    MediumLarge = 3,
    Large = 4,
    VeryLarge = 5,
};

} // namespace Lumora::Game::Common
