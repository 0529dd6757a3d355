/*
 * Computes eased progress for tweens and maps curves to names and back through one shared table,
 * so the two lookups cannot disagree.
 */
#include "engine/easing.h"

#include <array>
#include <utility>

namespace Lumora::Engine {

namespace {

float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return t * (2.0f - t);
}

constexpr std::array<std::pair<Ease, std::string_view>, 5> Names{{
    {Ease::Linear, "Linear"},
    {Ease::EaseInQuad, "EaseInQuad"},
    {Ease::EaseOutQuad, "EaseOutQuad"},
    {Ease::EaseInOutQuad, "EaseInOutQuad"},
    {Ease::EaseOutInQuad, "EaseOutInQuad"},
}};

} // namespace

float Evaluate(Ease ease, float t) {
    // Written so that NaN lands on 0 and the end points are exact for every curve.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::EaseInQuad:
        return InQuad(t);
    case Ease::EaseOutQuad:
        return OutQuad(t);
    case Ease::EaseInOutQuad:
        // Two parabolas that meet at 0.5 with equal slope: t = 0.25 gives 0.125 and t = 0.75 gives
        // 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::EaseOutInQuad:
        // Each half stretches t to 0..1 and halves the result: 0.25 gives 0.5 * 0.75 = 0.375, and
        // 0.75 gives 0.5 + 0.5 * 0.25 = 0.625.
        return t < 0.5f ? 0.5f * OutQuad(2.0f * t) : 0.5f + 0.5f * InQuad(2.0f * t - 1.0f);
    }
    // Reached only by a value outside the enumerators, which eases linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    for (const auto& [value, name] : Names) {
        if (value == ease) {
            return name;
        }
    }
    return "Unknown";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [value, text] : Names) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace Lumora::Engine
