/*
 * Pins down how the game's enums are named and numbered, and how one number is unpacked into a
 * special candy. The name tests reach a table through DescribeEnum, where the argument's type
 * picks the table, and look members up in both directions. The decoding test casts raw integers to
 * SpecialCandyType, and the last test checks how HandleStrategy combines its bits. The tests share
 * no state, so they can run in whatever order.
 */
#include "game/common/tiles/internal/special_candy_decoding.h"
#include "game/common/vocabulary/enum_names.h"
#include "game/common/vocabulary/enums.h"

#include <gtest/gtest.h>

namespace Lumora::Game::Common {
namespace {

TEST(EnumNames, FullTypeNamesAreThoseDocumentsQuote) {
    EXPECT_EQ(DescribeEnum(CandyColor{}).typeName, "Lumora.Game.Common.CandyColor");
    EXPECT_EQ(DescribeEnum(SpecialCandyType{}).typeName, "Lumora.Game.Common.SpecialCandyType");
    // This type is quoted under Lumora.Game.UI, without the Common segment the two above carry.
    EXPECT_EQ(DescribeEnum(UI::ComplimentType{}).typeName, "Lumora.Game.UI.ComplimentType");
}

TEST(EnumNames, NamesAndNumbersMatchTheFixedTable) {
    struct Case {
        // A name alone does not fix a number: ColorBomb is 18, 3 or 10 below depending on the
        // enum, so a case carries its own table.
        const EnumTable& table;
        std::string_view name;
        std::int32_t value;
    };
    const Case cases[] = {
        {DescribeEnum(CandyColor{}), "Yellow", 5},
        {DescribeEnum(CandyType{}), "RandomCandy", 6},
        {DescribeEnum(ElementType{}), "Water", 4},
        {DescribeEnum(SpecialBlockType{}), "PotSprout", 3},
        {DescribeEnum(CollectableType{}), "PotFlower", 2},
        {DescribeEnum(SpecialCandyType{}), "BlueCandyWrapped", 12},
        {DescribeEnum(SpecialCandyType{}), "ColorBomb", 18},
        {DescribeEnum(PowerUpType{}), "ColorBomb", 3},
        {DescribeEnum(BoosterType{}), "CrystalBall", 3},
        {DescribeEnum(LimitType{}), "Time", 1},
        {DescribeEnum(TileScoreType{}), "Collectable", 3},
        {DescribeEnum(DestroyAllType{}), "Element", 2},
        {DescribeEnum(HandleStrategy{}), "IsPlayerMatchThatCanExpandSand", 3},
        {DescribeEnum(DailyBonusType{}), "ColorBomb", 10},
        {DescribeEnum(CoinIcon{}), "VeryLarge", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* member = c.table.FindName(c.name);
        // Stops the test here on an unknown name, since the next line dereferences the result.
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->value, c.value);
        EXPECT_EQ(c.table.NameOf(c.value), c.name);
    }
}

TEST(EnumNames, ValueWithoutMemberIsNamedByItsNumber) {
    EXPECT_EQ(EnumName(static_cast<CandyColor>(9)), "9");
    EXPECT_EQ(EnumName(CandyColor::Purple), "Purple");
}

TEST(EnumNames, OnlySpecialCandiesAcceptNumbersBeyondTheirMembers) {
    // 25 lies past ColorBomb at 18 but is still accepted, in line with the decoding below, which
    // reads 40 as a colour bomb. Negative numbers are refused even here.
    EXPECT_TRUE(DescribeEnum(SpecialCandyType{}).Accepts(25));
    EXPECT_FALSE(DescribeEnum(SpecialCandyType{}).Accepts(-1));
    EXPECT_FALSE(DescribeEnum(CandyColor{}).Accepts(6));
    EXPECT_FALSE(DescribeEnum(CandyColor{}).Accepts(-1));
}

TEST(SpecialCandyDecoding, ValueSelectsKindAndColour) {
    struct Case {
        std::int32_t value;
        SpecialCandyKind kind;
        CandyColor color;
    };
    // The values run in blocks of six colours: horizontal from 0, vertical from 6, wrapped from
    // 12. The offset within the block is the colour, so 10 gives 10 - 6 = 4, red. From 18 on the
    // result is a colour bomb.
    const Case cases[] = {
        {0, SpecialCandyKind::HorizontalStriped, CandyColor::Blue},
        {5, SpecialCandyKind::HorizontalStriped, CandyColor::Yellow},
        {6, SpecialCandyKind::VerticalStriped, CandyColor::Blue},
        {10, SpecialCandyKind::VerticalStriped, CandyColor::Red},
        {12, SpecialCandyKind::Wrapped, CandyColor::Blue},
        {17, SpecialCandyKind::Wrapped, CandyColor::Yellow},
        {18, SpecialCandyKind::ColorBomb, CandyColor::Blue},
        {40, SpecialCandyKind::ColorBomb, CandyColor::Blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto decoded = DecodeSpecialCandy(static_cast<SpecialCandyType>(c.value));
        EXPECT_EQ(decoded.kind, c.kind);
        // For a colour bomb the colour carries no meaning; the Blue in those rows merely fills the
        // field.
        if (c.kind != SpecialCandyKind::ColorBomb) {
            EXPECT_EQ(decoded.color, c.color);
        }
    }
}

TEST(HandleStrategyBits, ThreeHoldsBothBitsAndZeroNeither) {
    const auto both = HandleStrategy::IsPlayerMatchThatCanExpandSand;
    EXPECT_TRUE(HasFlag(both, HandleStrategy::IsPlayerMatch));
    EXPECT_TRUE(HasFlag(both, HandleStrategy::CanExpandSand));
    EXPECT_EQ(HandleStrategy::IsPlayerMatch | HandleStrategy::CanExpandSand, both);

    const auto none = HandleStrategy::IsCascadeMatch;
    EXPECT_FALSE(HasFlag(none, HandleStrategy::IsPlayerMatch));
    EXPECT_FALSE(HasFlag(none, HandleStrategy::CanExpandSand));
    // A single set bit must not be mistaken for the other one.
    EXPECT_FALSE(HasFlag(HandleStrategy::CanExpandSand, HandleStrategy::IsPlayerMatch));
}

} // namespace
} // namespace Lumora::Game::Common
