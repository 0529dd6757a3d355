#include "engine/routine.h"

#include "engine/routine_allocator.h"
#include "engine/routine_scheduler.h"

namespace Lumora::Engine {

void* Routine::promise_type::operator new(std::size_t size) {
    return RoutineAllocator::Instance().Allocate(size);
}

void Routine::promise_type::operator delete(void* block, std::size_t size) noexcept {
    RoutineAllocator::Instance().Deallocate(block, size);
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
