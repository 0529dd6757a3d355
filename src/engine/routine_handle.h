#pragma once

#include <cstdint>
#include <utility>

namespace Lumora::Engine {

class RoutineScheduler;

// Names one started routine. Copyable and cheap; a slot reused by a later routine gets a new
// generation, so a stale id never stops or reports the wrong routine. The default id names nothing.
struct RoutineId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    bool operator==(const RoutineId&) const = default;
};

// Owns a started routine: destroying or overwriting the handle stops it, unless Detach()ed first.
// Move-only. The scheduler must outlive its handles (both belong to one Runtime in practice).
class [[nodiscard]] RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler& scheduler, RoutineId id) : scheduler_(&scheduler), id_(id) {}
    RoutineHandle(RoutineHandle&& other) noexcept
        : scheduler_(std::exchange(other.scheduler_, nullptr)), id_(std::exchange(other.id_, {})) {}
    RoutineHandle& operator=(RoutineHandle&& other) noexcept;
    RoutineHandle(const RoutineHandle&) = delete;
    RoutineHandle& operator=(const RoutineHandle&) = delete;
    ~RoutineHandle() { Stop(); }

    // Stops the routine if it still runs and empties the handle. Stopping a routine from inside
    // itself lets it run on to its next suspension point, where it ends without resuming again.
    void Stop() noexcept;
    bool IsRunning() const;
    // Lets the routine run on its own; the handle becomes empty. Returns the routine's id.
    RoutineId Detach() noexcept;
    RoutineId id() const { return id_; }
    explicit operator bool() const { return scheduler_ != nullptr; }

private:
    RoutineScheduler* scheduler_ = nullptr;
    RoutineId id_;
};

} // namespace Lumora::Engine
