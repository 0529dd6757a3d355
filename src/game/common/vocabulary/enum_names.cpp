/*
 * Holds the name and number tables of the game's enumerations and the lookups that run over them.
 * Overload resolution on the enumeration type picks a DescribeEnum, which returns one shared table
 * whose span views a constant array in this file. EnumName in the header passes a default value
 * just to select that overload, then asks the table to name the real number. The tables never
 * change after construction, so the member pointers the lookups return stay valid for the rest of
 * the program.
 */
#include "game/common/vocabulary/enum_names.h"

#include <array>

namespace Lumora::Game::Common {

// Linear scan with an exact, case-sensitive comparison; an unknown name gives null, so callers
// must check. The pointer refers to the table's own array and is not owned by the caller.
const EnumMember* EnumTable::FindName(std::string_view name) const {
    for (const auto& member : members) {
        if (member.name == name) {
            return &member;
        }
    }
    return nullptr;
}

// Scans by number instead of using it as an index, so a table need not be dense or sorted. Null
// means no listed member, even for a number that Accepts lets through by way of openFrom.
const EnumMember* EnumTable::FindValue(std::int32_t value) const {
    for (const auto& member : members) {
        if (member.value == value) {
            return &member;
        }
    }
    return nullptr;
}

// Listed members pass first, then openFrom extends the range upwards only. With openFrom 18, 18
// passes as a member and 40 passes as open, while -1 fails; without openFrom just the listed
// numbers pass.
bool EnumTable::Accepts(std::int32_t value) const {
    return FindValue(value) != nullptr || (openFrom && value >= *openFrom);
}

// Open numbers have no name of their own: for SpecialCandyType 18 gives "ColorBomb" but 25 gives
// "25". The result is a fresh string, so it does not depend on the table.
std::string EnumTable::NameOf(std::int32_t value) const {
    if (const auto* member = FindValue(value)) {
        return std::string(member->name);
    }
    return std::to_string(value);
}

namespace {

// The array size is written out by hand and must match the rows: too many rows do not compile,
// while too few would leave an unnamed trailing entry with number 0.
constexpr std::array<EnumMember, 6> CandyColorMembers{{
    {"Blue", 0},
    {"Green", 1},
    {"Orange", 2},
    {"Purple", 3},
    {"Red", 4},
    {"Yellow", 5},
}};

// The first six numbers follow the colour order of CandyColorMembers, so Red is 4 in both;
// RandomCandy, 6, has no colour beside it.
constexpr std::array<EnumMember, 7> CandyTypeMembers{{
    {"BlueCandy", 0},
    {"GreenCandy", 1},
    {"OrangeCandy", 2},
    {"PurpleCandy", 3},
    {"RedCandy", 4},
    {"YellowCandy", 5},
    {"RandomCandy", 6},
}};

constexpr std::array<EnumMember, 5> ElementTypeMembers{{
    {"None", 0},
    {"Honey", 1},
    {"Ice", 2},
    {"Jelly", 3},
    {"Water", 4},
}};

constexpr std::array<EnumMember, 4> SpecialBlockTypeMembers{{
    {"WoodenCrate", 0},
    {"Sand", 1},
    {"Unbreakable", 2},
    {"PotSprout", 3},
}};

constexpr std::array<EnumMember, 3> CollectableTypeMembers{{
    {"BeachBall", 0},
    {"FloatyUnicorn", 1},
    {"PotFlower", 2},
}};

// Three runs of six in the colour order of CandyColorMembers: horizontal stripes from 0, vertical
// from 6, wrapped from 12. Red is 4, so its vertical stripe is 6 + 4 = 10. Reordering the colours
// in one table alone would break this correspondence.
constexpr std::array<EnumMember, 19> SpecialCandyTypeMembers{{
    {"BlueCandyHorizontalStriped", 0},
    {"GreenCandyHorizontalStriped", 1},
    {"OrangeCandyHorizontalStriped", 2},
    {"PurpleCandyHorizontalStriped", 3},
    {"RedCandyHorizontalStriped", 4},
    {"YellowCandyHorizontalStriped", 5},
    {"BlueCandyVerticalStriped", 6},
    {"GreenCandyVerticalStriped", 7},
    {"OrangeCandyVerticalStriped", 8},
    {"PurpleCandyVerticalStriped", 9},
    {"RedCandyVerticalStriped", 10},
    {"YellowCandyVerticalStriped", 11},
    {"BlueCandyWrapped", 12},
    {"GreenCandyWrapped", 13},
    {"OrangeCandyWrapped", 14},
    {"PurpleCandyWrapped", 15},
    {"RedCandyWrapped", 16},
    {"YellowCandyWrapped", 17},
    {"ColorBomb", 18},
}};

constexpr std::array<EnumMember, 2> AwardedSpecialCandyTypeMembers{{{"Striped", 0}, {"Wrapped", 1}}};
constexpr std::array<EnumMember, 2> StripeDirectionMembers{{{"Horizontal", 0}, {"Vertical", 1}}};

// Member names are unique only within a table: ColorBomb is 3 here, 18 among the special candies
// and 10 among the daily bonuses, so a name has to be looked up in the table of its own type.
constexpr std::array<EnumMember, 4> PowerUpTypeMembers{{
    {"OneTile", 0},
    {"Cross", 1},
    {"Switch", 2},
    {"ColorBomb", 3},
}};

constexpr std::array<EnumMember, 4> BoosterTypeMembers{{
    {"None", 0},
    {"Bomb", 1},
    {"Firework", 2},
    {"CrystalBall", 3},
}};

constexpr std::array<EnumMember, 2> LimitTypeMembers{{{"Moves", 0}, {"Time", 1}}};

constexpr std::array<EnumMember, 4> TileScoreTypeMembers{{
    {"NormalCandy", 0},
    {"SpecialCandy", 1},
    {"SpecialBlock", 2},
    {"Collectable", 3},
}};

constexpr std::array<EnumMember, 3> DestroyAllTypeMembers{{{"None", 0}, {"SpecialBlock", 1}, {"Element", 2}}};

// The last number is the sum of the two before it, 1 + 2 = 3, and needs its own row because
// Accepts does not combine members.
constexpr std::array<EnumMember, 4> HandleStrategyMembers{{
    {"IsCascadeMatch", 0},
    {"IsPlayerMatch", 1},
    {"CanExpandSand", 2},
    {"IsPlayerMatchThatCanExpandSand", 3},
}};

constexpr std::array<EnumMember, 2> ConsiderMatchModeMembers{{{"FirstMatchOnly", 0}, {"AllMatches", 1}}};
constexpr std::array<EnumMember, 2> SwapDirectionMembers{{{"Horizontal", 0}, {"Vertical", 1}}};

constexpr std::array<EnumMember, 11> DailyBonusTypeMembers{{
    {"Coins1", 0},
    {"Coins2", 1},
    {"Coins3", 2},
    {"Coins4", 3},
    {"Coins5", 4},
    {"Coins6", 5},
    {"Lives", 6},
    {"Lollipop", 7},
    {"Bomb", 8},
    {"Switch", 9},
    {"ColorBomb", 10},
}};

constexpr std::array<EnumMember, 6> CoinIconMembers{{
    {"VerySmall", 0},
    {"Small", 1},
    {"MediumSmall", 2},
    {"MediumLarge", 3},
    {"Large", 4},
    {"VeryLarge", 5},
}};

constexpr std::array<EnumMember, 3> ComplimentTypeMembers{{{"Good", 0}, {"Super", 1}, {"Yummy", 2}}};

} // namespace

// The unnamed parameter serves only to choose the overload. The static local is built once, on the
// first call, which makes the returned reference safe to keep.
const EnumTable& DescribeEnum(CandyColor) {
    static const EnumTable table{"Lumora.Game.Common.CandyColor", CandyColorMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(CandyType) {
    static const EnumTable table{"Lumora.Game.Common.CandyType", CandyTypeMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(ElementType) {
    static const EnumTable table{"Lumora.Game.Common.ElementType", ElementTypeMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(SpecialBlockType) {
    static const EnumTable table{"Lumora.Game.Common.SpecialBlockType", SpecialBlockTypeMembers,
                                 std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(CollectableType) {
    static const EnumTable table{"Lumora.Game.Common.CollectableType", CollectableTypeMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(SpecialCandyType) {
    // The one table with an open end: 18 is the number of ColorBomb, so larger numbers are
    // accepted too.
    static const EnumTable table{"Lumora.Game.Common.SpecialCandyType", SpecialCandyTypeMembers, 18};
    return table;
}

const EnumTable& DescribeEnum(AwardedSpecialCandyType) {
    static const EnumTable table{"Lumora.Game.Common.AwardedSpecialCandyType", AwardedSpecialCandyTypeMembers,
                                 std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(StripeDirection) {
    static const EnumTable table{"Lumora.Game.Common.StripeDirection", StripeDirectionMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(PowerUpType) {
    static const EnumTable table{"Lumora.Game.Common.PowerUpType", PowerUpTypeMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(BoosterType) {
    static const EnumTable table{"Lumora.Game.Common.BoosterType", BoosterTypeMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(LimitType) {
    static const EnumTable table{"Lumora.Game.Common.LimitType", LimitTypeMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(TileScoreType) {
    static const EnumTable table{"Lumora.Game.Common.TileScoreType", TileScoreTypeMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(DestroyAllType) {
    static const EnumTable table{"Lumora.Game.Common.DestroyAllType", DestroyAllTypeMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(HandleStrategy) {
    static const EnumTable table{"Lumora.Game.Common.HandleStrategy", HandleStrategyMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(ConsiderMatchMode) {
    static const EnumTable table{"Lumora.Game.Common.ConsiderMatchMode", ConsiderMatchModeMembers,
                                 std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(SwapDirection) {
    // Same names and numbers as StripeDirection, but a separate type and so a separate table; the
    // "GameBoard+" part is plain text that no lookup reads.
    static const EnumTable table{"Lumora.Game.Common.GameBoard+SwapDirection", SwapDirectionMembers,
                                 std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(DailyBonusType) {
    static const EnumTable table{"Lumora.Game.Common.DailyBonusType", DailyBonusTypeMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(CoinIcon) {
    static const EnumTable table{"Lumora.Game.Common.CoinIcon", CoinIconMembers, std::nullopt};
    return table;
}

const EnumTable& DescribeEnum(UI::ComplimentType) {
    static const EnumTable table{"Lumora.Game.UI.ComplimentType", ComplimentTypeMembers, std::nullopt};
    return table;
}

} // namespace Lumora::Game::Common
