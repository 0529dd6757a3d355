#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace Lumora::Engine {

namespace detail {
struct RoutineSlot;
}

// The task type of every resumable routine:
//
//     Routine GameBoard::FallAsync(int column) { co_await WaitSeconds(0.6f); ... }
//
// A Routine does nothing until it is started (RoutineScheduler::Start, Runtime::Start,
// Component::StartRoutine) or awaited by another routine (`co_await Child(args)`), which runs the
// child at once and resumes the parent, in the same frame, when the child ends. Exceptions escaping
// a child are rethrown in the parent; escaping a started routine, they leave RunFrame.
//
// Write routines as member functions or free functions taking their arguments BY VALUE. Never as a
// lambda with captures, nor with reference parameters to temporaries: the lambda object and the
// temporaries die at the first suspension (g++ 12 does not extend their lifetime) and the routine
// would read freed memory when it resumes.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineSlot* slot = nullptr; // the started routine this frame runs under
        Handle continuation;                 // parent awaiting this one, if any
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames come from the recycling RoutineAllocator of the current run (std::logic_error without
        // one) and go back to it, even after the run ended.
        static void* operator new(std::size_t size);
        static void operator delete(void* block, std::size_t size) noexcept;
    };

    // co_await Child(...): runs the child under the same started routine.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(handle_); }

    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

} // namespace Lumora::Engine
