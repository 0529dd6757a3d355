#pragma once

#include "engine/routine.h"
#include "engine/routine_handle.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Lumora::Engine {

class Clock;

namespace detail {

enum class WaitKind : std::uint8_t { NextFrame, Seconds, Until, While, EndOfFrame };

// Book-keeping of one started routine (the root frame and every child it awaits). Lives in a
// recycled table, so starting a routine allocates nothing once warm.
struct RoutineSlot {
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;                             // the innermost frame, the one to resume
    const std::function<bool()>* predicate = nullptr; // owned by the suspended awaiter
    double resumeAt = 0.0;
    std::uint64_t waitFrame = 0; // frame in which the current wait began
    std::uint64_t waitPass = 0;  // scheduler pass during which it began
    std::uint32_t index = 0;
    std::uint32_t generation = 1;
    int running = 0; // > 0 while its code is on the stack
    WaitKind wait = WaitKind::NextFrame;
    bool alive = false;
    bool stopRequested = false;
};

} // namespace detail

// Runs started routines on the simulated clock. Each frame the Runtime calls RunPass (after the
// components' Update) and RunEndOfFramePass (after LateUpdate). Routines resume in the order they
// were started. A wait that begins in frame F is never over before frame F + 1, except
// WaitEndOfFrame, which ends at the next end-of-frame pass. WaitSeconds(s) begun at time t ends in
// the first frame whose time >= t + s - 1e-6.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler(); // destroys the frames of routines still running, without resuming them
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first suspension (it may finish right there), then on the
    // clock. Throws std::invalid_argument for an empty routine; rethrows what escapes its first run.
    RoutineHandle Start(Routine routine);

    void Stop(RoutineId id) noexcept;
    bool IsRunning(RoutineId id) const;
    void StopAll() noexcept;
    std::size_t runningCount() const;

    // Where a running routine's timed wait stands: the frame in which it will be due and its place in
    // the resume order (routines resume by ascending rank). Nothing for a routine that is not running
    // or waits for anything but time.
    struct TimedWait {
        std::uint64_t dueFrame = 0;
        std::size_t rank = 0;
    };
    std::optional<TimedWait> TimedWaitOf(RoutineId id) const;

    void RunPass();
    void RunEndOfFramePass();
    // For fast-forward: the first frame after `lastFrame` in which a routine resumes or has a condition
    // to check; Clock::Never when none is running.
    std::uint64_t NextFrameDue(std::uint64_t lastFrame) const;

    const Clock& clock() const { return clock_; }
    std::uint64_t passSerial() const { return passSerial_; }

private:
    detail::RoutineSlot* Lookup(RoutineId id) const;
    detail::RoutineSlot& AcquireSlot();
    void Resume(detail::RoutineSlot& slot);
    void Finish(detail::RoutineSlot& slot) noexcept;
    bool IsDue(const detail::RoutineSlot& slot, bool endOfFrame) const;
    void Compact();
    template <bool EndOfFrame> void RunSlots();

    const Clock& clock_;
    std::vector<std::unique_ptr<detail::RoutineSlot>> slots_;
    std::vector<detail::RoutineSlot*> free_;
    std::vector<detail::RoutineSlot*> active_;   // start order; dead entries removed by Compact
    std::vector<detail::RoutineSlot*> released_; // dead, back to free_ at the next Compact
    std::uint64_t passSerial_ = 0;
    int iterating_ = 0;
};

} // namespace Lumora::Engine
