#pragma once

#include "engine/routine.h"

#include <cstdint>
#include <functional>

namespace Lumora::Engine {

// Awaitables for routines (`co_await WaitSeconds(0.2f);`). They work only inside a Routine.
// Time is the simulated clock's, sampled once per frame.

// Ends in the first frame whose time >= start + seconds - 1e-6, and never in the frame it began.
// Negative seconds count as 0; NaN or infinite ones throw std::invalid_argument.
class WaitSeconds {
public:
    explicit WaitSeconds(float seconds);
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}

private:
    double seconds_;
};

// Ends in the first frame numbered at least `frame`, and never in the frame it began: a wait that a
// saved game had under way goes on to end in the frame it would have ended in.
class WaitUntilFrame {
public:
    explicit WaitUntilFrame(std::uint64_t frame) : frame_(frame) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}

private:
    std::uint64_t frame_;
};

// Resumes in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the end-of-frame pass, after LateUpdate, of this frame (or of the next frame when
// awaited inside that pass).
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds; otherwise checks it in each later frame's
// routine pass. The condition must stay valid while waiting: capture what it reads by value or
// point at objects that outlive the wait.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> condition);
    bool await_ready() const { return condition_(); }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}

private:
    std::function<bool()> condition_;
};

// WaitUntil of the negated condition.
class WaitWhile {
public:
    explicit WaitWhile(std::function<bool()> condition);
    bool await_ready() const { return !condition_(); }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}

private:
    std::function<bool()> condition_;
};

} // namespace Lumora::Engine
