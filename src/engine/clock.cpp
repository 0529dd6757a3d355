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

std::uint64_t Clock::FirstFrameAtOrAfter(double time) {
    if (!(time > 0.0)) {
        return 0;
    }
    if (time >= static_cast<double>(Never / 2) * FrameSeconds) {
        return Never;
    }
    // The estimate is within a frame either way; the loops settle it with the comparison itself.
    auto frame = static_cast<std::uint64_t>(std::ceil(time * FramesPerSecond));
    while (frame > 0 && static_cast<double>(frame - 1) * FrameSeconds >= time) {
        --frame;
    }
    while (static_cast<double>(frame) * FrameSeconds < time) {
        ++frame;
    }
    return frame;
}

} // namespace Lumora::Engine
