#pragma once

#include "game/common/vocabulary/compliment_type.h"
#include "game/common/vocabulary/enums.h"
#include "game/common/vocabulary/swap_direction.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Lumora::Game::Common {

struct EnumMember {
    std::string_view name;
    std::int32_t value;
};

// What documents may write for one enumeration: its members by name and number, under the type's full
// name as the messages quote it.
struct EnumTable {
    std::string_view typeName;
    std::span<const EnumMember> members;
    // Numbers from this one upwards are accepted besides the members (every special candy value of 18
    // or more is the colour bomb).
    std::optional<std::int32_t> openFrom;

    const EnumMember* FindName(std::string_view name) const;
    const EnumMember* FindValue(std::int32_t value) const;
    bool Accepts(std::int32_t value) const;
    // The member's name, or the number for a value that is no member.
    std::string NameOf(std::int32_t value) const;
};

const EnumTable& DescribeEnum(CandyColor);
const EnumTable& DescribeEnum(CandyType);
const EnumTable& DescribeEnum(ElementType);
const EnumTable& DescribeEnum(SpecialBlockType);
const EnumTable& DescribeEnum(CollectableType);
const EnumTable& DescribeEnum(SpecialCandyType);
const EnumTable& DescribeEnum(AwardedSpecialCandyType);
const EnumTable& DescribeEnum(StripeDirection);
const EnumTable& DescribeEnum(PowerUpType);
const EnumTable& DescribeEnum(BoosterType);
const EnumTable& DescribeEnum(LimitType);
const EnumTable& DescribeEnum(TileScoreType);
const EnumTable& DescribeEnum(DestroyAllType);
const EnumTable& DescribeEnum(HandleStrategy);
const EnumTable& DescribeEnum(ConsiderMatchMode);
const EnumTable& DescribeEnum(SwapDirection);
const EnumTable& DescribeEnum(DailyBonusType);
const EnumTable& DescribeEnum(CoinIcon);
const EnumTable& DescribeEnum(UI::ComplimentType);

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
    { DescribeEnum(e) } -> std::same_as<const EnumTable&>;
};

template <DescribedEnum E> std::string EnumName(E value) {
    return DescribeEnum(E{}).NameOf(static_cast<std::int32_t>(value));
}

} // namespace Lumora::Game::Common
