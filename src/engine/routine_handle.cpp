/*
 * Ties a started routine to the handle holding its scheduler and id; stopping, detaching or moving
 * from a handle empties it, so one routine is not stopped twice through it.
 */
#include "engine/routine_handle.h"

#include "engine/routine_scheduler.h"

namespace Lumora::Engine {

RoutineHandle& RoutineHandle::operator=(RoutineHandle&& other) noexcept {
    // Without this test, moving a handle onto itself would stop its routine.
    if (this != &other) {
        Stop();
        scheduler_ = std::exchange(other.scheduler_, nullptr);
        id_ = std::exchange(other.id_, {});
    }
    return *this;
}

void RoutineHandle::Stop() noexcept {
    // Emptied before stopping: the routine's destruction may reach this handle again.
    RoutineScheduler* scheduler = std::exchange(scheduler_, nullptr);
    const RoutineId id = std::exchange(id_, {});
    if (scheduler != nullptr) {
        scheduler->Stop(id);
    }
}

bool RoutineHandle::IsRunning() const {
    return scheduler_ != nullptr && scheduler_->IsRunning(id_);
}

RoutineId RoutineHandle::Detach() noexcept {
    scheduler_ = nullptr;
    return std::exchange(id_, {});
}

} // namespace Lumora::Engine
