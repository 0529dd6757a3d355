/*
 * Suspends a routine by writing down in its scheduler slot what it waits for. Each await_suspend
 * goes through Suspend for the shared fields, and those that need a resume time or a predicate add
 * it afterwards. Resume times are in the simulated clock's seconds.
 */
#include "engine/wait.h"

#include "engine/clock.h"
#include "engine/routine_scheduler.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace Lumora::Engine {

namespace {

// The margin that keeps float durations from missing the frame they were meant for.
constexpr double Tolerance = 1e-6;

// The predicate is cleared so that a condition from an earlier wait can't linger in the slot; a
// caller that needs one has to set it on the returned slot afterwards.
detail::RoutineSlot& Suspend(Routine::Handle waiting, detail::WaitKind kind) {
    detail::RoutineSlot& slot = *waiting.promise().slot;
    slot.leaf = waiting;
    slot.wait = kind;
    slot.predicate = nullptr;
    slot.waitFrame = slot.scheduler->clock().Frame();
    slot.waitPass = slot.scheduler->passSerial();
    return slot;
}

} // namespace

WaitSeconds::WaitSeconds(float seconds) : seconds_(seconds < 0.0f ? 0.0 : static_cast<double>(seconds)) {
    // Tests the argument, not the stored member: negative infinity has already become 0 there and
    // would pass.
    if (!std::isfinite(seconds)) {
        throw std::invalid_argument(fmt::format("WaitSeconds: {} is not a number of seconds", seconds));
    }
}

void WaitSeconds::await_suspend(Routine::Handle waiting) const noexcept {
    detail::RoutineSlot& slot = Suspend(waiting, detail::WaitKind::Seconds);
    // Started at 1.0 for 0.5 seconds, the wait is due at 1.499999, so a frame time a hair under
    // 1.5 still ends it.
    slot.resumeAt = slot.scheduler->clock().Time() + seconds_ - Tolerance;
}

void WaitUntilFrame::await_suspend(Routine::Handle waiting) const noexcept {
    // A Seconds wait whose time is that frame's own: Time() grows with the frame, so it ends there.
    detail::RoutineSlot& slot = Suspend(waiting, detail::WaitKind::Seconds);
    slot.resumeAt = static_cast<double>(frame_) * Clock::FrameSeconds;
}

void NextFrame::await_suspend(Routine::Handle waiting) const noexcept {
    Suspend(waiting, detail::WaitKind::NextFrame);
}

void WaitEndOfFrame::await_suspend(Routine::Handle waiting) const noexcept {
    Suspend(waiting, detail::WaitKind::EndOfFrame);
}

WaitUntil::WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {
    if (!condition_) {
        throw std::invalid_argument("WaitUntil: the condition is empty");
    }
}

void WaitUntil::await_suspend(Routine::Handle waiting) const noexcept {
    // The slot gets a pointer, not a copy, so this awaitable has to outlive the wait; as a
    // co_await operand it does.
    Suspend(waiting, detail::WaitKind::Until).predicate = &condition_;
}

WaitWhile::WaitWhile(std::function<bool()> condition) : condition_(std::move(condition)) {
    if (!condition_) {
        throw std::invalid_argument("WaitWhile: the condition is empty");
    }
}

void WaitWhile::await_suspend(Routine::Handle waiting) const noexcept {
    Suspend(waiting, detail::WaitKind::While).predicate = &condition_;
}

} // namespace Lumora::Engine
