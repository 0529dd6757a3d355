#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace Lumora::Platform::Sdl {

// Keeps a window's loop at Engine::Clock::FramesPerSecond frames of simulated time per second of wall
// time. It only counts: the loop runs the whole frames it is told are due (Runtime::RunFrame), so every
// timing of the rules stays in simulated frames and never sees the wall clock. After a slow frame it
// lets the loop catch up by at most MaxCatchUpFrames; a longer backlog (a stall, a debugger, a dragged
// window) is dropped and the pace starts again from that moment, so the game slows down for a moment
// rather than racing through seconds of play the player never saw. The wall clock is read here only.
class FramePacer {
public:
    using Nanoseconds = std::chrono::nanoseconds;
    // A monotonic wall clock; tests hand in one of their own.
    using WallClock = std::function<Nanoseconds()>;

    static constexpr int MaxCatchUpFrames = 4;

    // The first frame is due at once.
    explicit FramePacer(WallClock now = SteadyClock());

    // The whole frames due since the last call (0 when it is too early), at most MaxCatchUpFrames.
    int FramesDue();
    // Wall time until the next frame is due; zero when one is due now.
    Nanoseconds UntilNextFrame() const;
    // Frames given up after stalls, over the pacer's life.
    std::uint64_t droppedFrames() const { return dropped_; }

    static WallClock SteadyClock();

private:
    // When frame `index` of the current pace is due: exact in whole nanoseconds, so the pace does not
    // drift over an hour of play the way an accumulated 16.666 ms would.
    Nanoseconds DueAt(std::uint64_t index) const;

    WallClock now_;
    Nanoseconds start_;
    std::uint64_t next_ = 0;
    std::uint64_t dropped_ = 0;
};

} // namespace Lumora::Platform::Sdl
