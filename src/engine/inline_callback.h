/*
 * Erases the type of a callable by pairing a fixed buffer with a pointer to a static table of
 * three functions: invoke, move and destroy. Construction picks the table, one for a callable
 * living in the buffer and one for a pointer to it on the heap, and later operations go through it
 * without knowing the type. A null table pointer means empty and is the sole record of whether the
 * buffer holds anything, so moving and resetting clear it.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Lumora::Engine {

// A move-only `void()` callable kept inside the object when its captures fit in Capacity bytes, so that
// handing a completion callback over allocates nothing; larger ones are kept on the heap. Empty when made
// from nothing, from nullptr or from an empty std::function.
template <std::size_t Capacity> class InlineCallback {
public:
    InlineCallback() = default;
    InlineCallback(std::nullptr_t) {} // NOLINT(google-explicit-constructor)

    // Leaving InlineCallback itself out keeps a move from being taken as wrapping one callback in
    // another.
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineCallback> && std::is_invocable_r_v<void, F&>)
        InlineCallback(F&& callable) { // NOLINT(google-explicit-constructor)
        using Stored = std::remove_cvref_t<F>;
        // A callable that can tell it is empty, such as std::function, is asked first: stored, it
        // would make operator bool true and then throw when called.
        if constexpr (std::is_constructible_v<bool, const Stored&> && !std::is_pointer_v<Stored>) {
            if (!static_cast<bool>(callable)) {
                return;
            }
        }
        if constexpr (Fits<Stored>) {
            ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(callable));
            ops_ = &InlineOps<Stored>;
        } else {
            ::new (static_cast<void*>(storage_)) Stored*(new Stored(std::forward<F>(callable)));
            ops_ = &HeapOps<Stored>;
        }
    }

    InlineCallback(InlineCallback&& other) noexcept { TakeFrom(other); }
    InlineCallback& operator=(InlineCallback&& other) noexcept {
        // Without this test a self-move would destroy the callable in Reset and find nothing left
        // to take.
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineCallback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineCallback(const InlineCallback&) = delete;
    InlineCallback& operator=(const InlineCallback&) = delete;
    ~InlineCallback() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    void operator()() { ops_->invoke(storage_); }

private:
    struct Ops {
        void (*invoke)(void*);
        void (*move)(void* from, void* to) noexcept; // leaves `from` destroyed
        void (*destroy)(void*) noexcept;
    };

    // The nothrow move is required because Ops::move is noexcept; a type that may throw goes to
    // the heap, where moving copies a pointer.
    template <typename T>
    static constexpr bool
        Fits = sizeof(T) <= Capacity &&
               alignof(T) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<T>;

    template <typename T>
    static constexpr Ops InlineOps = {
        [](void* at) { (*static_cast<T*>(at))(); },
        [](void* from, void* to) noexcept {
            ::new (to) T(std::move(*static_cast<T*>(from)));
            static_cast<T*>(from)->~T();
        },
        [](void* at) noexcept { static_cast<T*>(at)->~T(); },
    };
    template <typename T>
    static constexpr Ops HeapOps = {
        [](void* at) { (**static_cast<T**>(at))(); },
        [](void* from, void* to) noexcept { ::new (to) T*(*static_cast<T**>(from)); },
        [](void* at) noexcept { delete *static_cast<T**>(at); },
    };

    // Expects this callback to be empty, since the buffer is overwritten without destroying what
    // it held.
    void TakeFrom(InlineCallback& other) noexcept {
        if (other.ops_ != nullptr) {
            other.ops_->move(other.storage_, storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }
    void Reset() noexcept {
        // ops_ is cleared before the destructor runs, so a callable that reaches back here while
        // dying finds the callback empty.
        if (const Ops* ops = std::exchange(ops_, nullptr)) {
            ops->destroy(storage_);
        }
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

} // namespace Lumora::Engine
