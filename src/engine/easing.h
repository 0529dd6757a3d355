#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Lumora::Engine {

// Easing curves for tweens: progress 0..1 in, eased progress out (0 → 0 and 1 → 1 exactly).
enum class Ease : std::uint8_t {
    Linear,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseOutInQuad, // fast-slow on the first half, slow-fast on the second
};

// Input outside 0..1 is clamped.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

} // namespace Lumora::Engine
