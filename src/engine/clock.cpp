#include "engine/clock.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace Lumora::Engine {

std::uint64_t Clock::FramesFor(double seconds) {
    // A century of frames is far beyond any wait; the bound keeps the conversion exact.
    constexpr double MaxSeconds = 100.0 * 365 * 24 * 3600;
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > MaxSeconds) {
        throw std::invalid_argument(fmt::format("a span of {} seconds cannot be counted in frames", seconds));
    }
    return static_cast<std::uint64_t>(std::llround(seconds * FramesPerSecond));
}

} // namespace Lumora::Engine
