/*
 * Runs nested coroutines as one chain and gives their frames memory from the current run's
 * allocator. Awaiting a child makes it the leaf of the parent's slot, and a finished child hands
 * that place back. A Routine owns its frame and destroys it.
 */
#include "engine/routine.h"

#include "engine/routine_allocator.h"
#include "engine/routine_scheduler.h"
#include "engine/runtime.h"

#include <cstddef>

namespace Lumora::Engine {

namespace {
// Room in front of each frame for the allocator it came from, keeping the frame's alignment.
constexpr std::size_t FrameHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(FrameHeader >= sizeof(RoutineAllocator*));
} // namespace

// The allocator's address goes in front of the frame: with a 16-byte header, a 200-byte frame
// takes 216 bytes and starts at offset 16.
void* Routine::promise_type::operator new(std::size_t size) {
    RoutineAllocator& allocator = Runtime::Get("Routine").routineAllocator();
    auto* block = static_cast<std::byte*>(allocator.Allocate(size + FrameHeader));
    *reinterpret_cast<RoutineAllocator**>(block) = &allocator;
    return block + FrameHeader;
}

// Reads the allocator from the header, so the frame returns to its source whichever run is current
// by then. That allocator must outlive its frames.
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::byte* block = static_cast<std::byte*>(frame) - FrameHeader;
    RoutineAllocator* allocator = *reinterpret_cast<RoutineAllocator**>(block);
    allocator->Deallocate(block, size + FrameHeader);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation) {
        // Hand the started routine back to the parent and continue it in the same frame.
        if (promise.slot != nullptr) {
            promise.slot->leaf = promise.continuation;
        }
        return promise.continuation;
    }
    // With no parent waiting, control returns to whoever resumed the routine.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& promise = child.promise();
    promise.slot = parent.promise().slot;
    promise.continuation = parent;
    if (promise.slot != nullptr) {
        promise.slot->leaf = child;
    }
    return child;
}

// An error kept by the child is thrown again here, inside the parent at its co_await.
void Routine::ChildAwaiter::await_resume() const {
    if (child && child.promise().error) {
        std::rethrow_exception(child.promise().error);
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        // Emptying the source keeps two owners from destroying one frame.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

} // namespace Lumora::Engine
