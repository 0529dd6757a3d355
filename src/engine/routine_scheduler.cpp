#include "engine/routine_scheduler.h"

#include "engine/clock.h"

#include <algorithm>
#include <stdexcept>

namespace Lumora::Engine {

using detail::RoutineSlot;
using detail::WaitKind;

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine) {
    if (!routine) {
        throw std::invalid_argument(
            "RoutineScheduler::Start: the routine is empty (moved from or already started)");
    }
    RoutineSlot& slot = AcquireSlot();
    Routine::Handle handle = routine.Release();
    handle.promise().slot = &slot;
    slot.root = handle;
    slot.leaf = handle;
    slot.alive = true;
    slot.stopRequested = false;
    slot.running = 0;
    active_.push_back(&slot);
    const RoutineId id{slot.index, slot.generation};
    Resume(slot);
    return RoutineHandle(*this, id);
}

void RoutineScheduler::Stop(RoutineId id) noexcept {
    RoutineSlot* slot = Lookup(id);
    if (slot == nullptr) {
        return;
    }
    if (slot->running > 0) {
        // Its code is on the stack: it ends when it next suspends (see Resume).
        slot->stopRequested = true;
        return;
    }
    Finish(*slot);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const RoutineSlot* slot = Lookup(id);
    return slot != nullptr && !slot->stopRequested;
}

void RoutineScheduler::StopAll() noexcept {
    ++iterating_;
    // Index loop: destroying a frame may start or stop other routines.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        RoutineSlot* slot = active_[i];
        if (!slot->alive) {
            continue;
        }
        if (slot->running > 0) {
            slot->stopRequested = true;
        } else {
            Finish(*slot);
        }
    }
    --iterating_;
    if (iterating_ == 0) {
        Compact();
    }
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(active_.begin(), active_.end(),
                      [](const RoutineSlot* slot) { return slot->alive && !slot->stopRequested; }));
}

void RoutineScheduler::RunPass() {
    RunSlots<false>();
}

void RoutineScheduler::RunEndOfFramePass() {
    RunSlots<true>();
}

template <bool EndOfFrame> void RoutineScheduler::RunSlots() {
    ++passSerial_;
    ++iterating_;
    struct Guard {
        RoutineScheduler& scheduler;
        ~Guard() {
            if (--scheduler.iterating_ == 0) {
                scheduler.Compact();
            }
        }
    } guard{*this};
    // Routines started during the pass are appended and not due: their waits began in this pass.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        RoutineSlot& slot = *active_[i];
        if (!slot.alive || slot.stopRequested || slot.running > 0) {
            continue;
        }
        bool due = false;
        try {
            due = IsDue(slot, EndOfFrame);
        } catch (...) {
            Finish(slot); // a condition that throws ends its routine, then the error goes on
            throw;
        }
        if (due) {
            Resume(slot);
        }
    }
}

std::uint64_t RoutineScheduler::NextFrameDue(std::uint64_t lastFrame) const {
    std::uint64_t due = Clock::Never;
    for (const RoutineSlot* slot : active_) {
        if (!slot->alive || slot->stopRequested) {
            continue;
        }
        if (slot->wait != WaitKind::Seconds) {
            // The next frame's pass resumes it or checks its condition.
            return lastFrame + 1;
        }
        const std::uint64_t at = std::max(Clock::FirstFrameAtOrAfter(slot->resumeAt), slot->waitFrame + 1);
        due = std::min(due, std::max(at, lastFrame + 1));
    }
    return due;
}

bool RoutineScheduler::IsDue(const RoutineSlot& slot, bool endOfFrame) const {
    if (endOfFrame) {
        return slot.wait == WaitKind::EndOfFrame && slot.waitPass < passSerial_;
    }
    const bool laterFrame = slot.waitFrame < clock_.Frame();
    switch (slot.wait) {
    case WaitKind::NextFrame:
        return laterFrame;
    case WaitKind::Seconds:
        return laterFrame && clock_.Time() >= slot.resumeAt;
    case WaitKind::Until:
        return laterFrame && (*slot.predicate)();
    case WaitKind::While:
        return laterFrame && !(*slot.predicate)();
    case WaitKind::EndOfFrame:
        return false;
    }
    return false;
}

void RoutineScheduler::Resume(RoutineSlot& slot) {
    // Defaults for a suspension through an awaitable that is not ours: try again next frame.
    slot.wait = WaitKind::NextFrame;
    slot.predicate = nullptr;
    slot.waitFrame = clock_.Frame();
    slot.waitPass = passSerial_;
    ++slot.running;
    slot.leaf.resume();
    --slot.running;
    if (slot.root.done() || slot.stopRequested) {
        const std::exception_ptr error = slot.root.done() ? slot.root.promise().error : nullptr;
        Finish(slot);
        if (error) {
            std::rethrow_exception(error);
        }
    }
}

void RoutineScheduler::Finish(RoutineSlot& slot) noexcept {
    slot.alive = false;
    slot.stopRequested = false;
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    const Routine::Handle root = std::exchange(slot.root, {});
    slot.leaf = {};
    slot.predicate = nullptr;
    released_.push_back(&slot);
    // Destroying the root destroys every child it awaits; their locals may stop other routines.
    ++iterating_;
    if (root) {
        root.destroy();
    }
    if (--iterating_ == 0) {
        Compact();
    }
}

std::optional<RoutineScheduler::TimedWait> RoutineScheduler::TimedWaitOf(RoutineId id) const {
    const RoutineSlot* slot = Lookup(id);
    if (slot == nullptr || slot->stopRequested || slot->running > 0 || slot->wait != WaitKind::Seconds) {
        return std::nullopt;
    }
    // The first frame after the one the wait began in whose time has reached it, as IsDue decides.
    std::uint64_t due = slot->waitFrame + 1;
    if (slot->resumeAt > 0.0) {
        const auto estimate = static_cast<std::uint64_t>(slot->resumeAt / Clock::FrameSeconds);
        due = std::max(due, estimate > 0 ? estimate - 1 : 0);
    }
    while (static_cast<double>(due) * Clock::FrameSeconds < slot->resumeAt) {
        ++due;
    }
    const auto place = std::find(active_.begin(), active_.end(), slot);
    return TimedWait{due, static_cast<std::size_t>(place - active_.begin())};
}

RoutineSlot* RoutineScheduler::Lookup(RoutineId id) const {
    if (!id.valid() || id.slot >= slots_.size()) {
        return nullptr;
    }
    RoutineSlot* slot = slots_[id.slot].get();
    return slot->alive && slot->generation == id.generation ? slot : nullptr;
}

RoutineSlot& RoutineScheduler::AcquireSlot() {
    if (!free_.empty()) {
        RoutineSlot* slot = free_.back();
        free_.pop_back();
        return *slot;
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->scheduler = this;
    slot->index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(std::move(slot));
    // The lists of running, finished and free slots never hold more than every slot: they take their
    // room now, with the slot, so that routines run on the slots there are take nothing from the heap.
    active_.reserve(slots_.capacity());
    released_.reserve(slots_.capacity());
    free_.reserve(slots_.capacity());
    return *slots_.back();
}

void RoutineScheduler::Compact() {
    if (released_.empty()) {
        return;
    }
    std::erase_if(active_, [](const RoutineSlot* slot) { return !slot->alive; });
    for (RoutineSlot* slot : released_) {
        if (!slot->alive) {
            free_.push_back(slot);
        }
    }
    released_.clear();
}

} // namespace Lumora::Engine
