#pragma once

#include "game/common/vocabulary/enums.h"

namespace Lumora::Game::Common {

enum class SpecialCandyKind : std::int32_t {
    HorizontalStriped = 0,
    VerticalStriped = 1,
    Wrapped = 2,
    ColorBomb = 3,
};

struct DecodedSpecialCandy {
    SpecialCandyKind kind;
    // Meaningless for the colour bomb, which has no colour; Blue there.
    CandyColor color;
};

// Arithmetic decoding: 0..5 horizontal striped, 6..11 vertical striped, 12..17 wrapped, each of colour
// value mod 6; 18 or more the colour bomb. The reader refuses negative values.
constexpr DecodedSpecialCandy DecodeSpecialCandy(SpecialCandyType type) {
    const auto value = static_cast<std::int32_t>(type);
    if (value < 0 || value >= 18) {
        return {SpecialCandyKind::ColorBomb, CandyColor::Blue};
    }
    return {static_cast<SpecialCandyKind>(value / CandyColorCount),
            static_cast<CandyColor>(value % CandyColorCount)};
}

} // namespace Lumora::Game::Common
