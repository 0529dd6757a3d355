#include "platform/sdl/frame_pacer.h"

#include "engine/clock.h"

#include <utility>

namespace Lumora::Platform::Sdl {

namespace {

constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

} // namespace

FramePacer::FramePacer(WallClock now) : now_(std::move(now)), start_(now_()) {}

FramePacer::WallClock FramePacer::SteadyClock() {
    return [] {
        return std::chrono::duration_cast<Nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
    };
}

FramePacer::Nanoseconds FramePacer::DueAt(std::uint64_t index) const {
    // Rounded up, so that a frame counts as due exactly when FramesDue's whole-frame count reaches it.
    const auto scaled = static_cast<std::int64_t>(index) * NanosecondsPerSecond;
    return start_ +
           Nanoseconds((scaled + Engine::Clock::FramesPerSecond - 1) / Engine::Clock::FramesPerSecond);
}

int FramePacer::FramesDue() {
    const Nanoseconds now = now_();
    if (now < DueAt(next_)) {
        return 0;
    }
    // Frames 0..reached-1 of the pace are due by now.
    const auto elapsed = static_cast<std::uint64_t>((now - start_).count());
    const std::uint64_t reached =
        elapsed * Engine::Clock::FramesPerSecond / static_cast<std::uint64_t>(NanosecondsPerSecond) + 1;
    const std::uint64_t due = reached - next_;
    if (due <= MaxCatchUpFrames) {
        next_ = reached;
        return static_cast<int>(due);
    }
    dropped_ += due - MaxCatchUpFrames;
    // The frames run now stand for this moment; the next one is due one frame's time after it.
    start_ = now;
    next_ = 1;
    return MaxCatchUpFrames;
}

FramePacer::Nanoseconds FramePacer::UntilNextFrame() const {
    const Nanoseconds wait = DueAt(next_) - now_();
    return wait.count() > 0 ? wait : Nanoseconds(0);
}

} // namespace Lumora::Platform::Sdl
