#pragma once

#include <cstdint>

namespace Lumora::Engine {

// Simulated time in whole frames. Every timing of the game is a whole number of frames, so time is
// derived from the frame count (never accumulated) and never read from the wall clock: the same input
// gives the same frames on every machine.
class Clock {
public:
    static constexpr int FramesPerSecond = 60;
    static constexpr double FrameSeconds = 1.0 / FramesPerSecond;

    std::uint64_t Frame() const { return frame_; }
    double Time() const { return static_cast<double>(frame_) * FrameSeconds; }
    float DeltaTime() const { return static_cast<float>(FrameSeconds); }

    void Advance() { ++frame_; }
    // Fast-forward: moves to `frame` (never back) without running the frames in between.
    void SkipTo(std::uint64_t frame) { frame_ = frame > frame_ ? frame : frame_; }
    void Reset() { frame_ = 0; }
    // Puts the clock at a frame a saved game had reached, before any frame of the restored run is due.
    void RestoreFrame(std::uint64_t frame) { frame_ = frame; }

    // round(60 * seconds); throws std::invalid_argument for negative, non-finite or absurdly long spans.
    static std::uint64_t FramesFor(double seconds);
    // The first frame whose Time() is at least `time`, by the very comparison the waits make.
    static std::uint64_t FirstFrameAtOrAfter(double time);
    // A frame beyond any a run reaches: what NextFrameDue answers when nothing is waiting.
    static constexpr std::uint64_t Never = UINT64_MAX;

private:
    std::uint64_t frame_ = 0;
};

} // namespace Lumora::Engine
