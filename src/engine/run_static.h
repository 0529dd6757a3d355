#pragma once

#include "engine/event.h"
#include "engine/runtime.h"

#include <concepts>
#include <type_traits>
#include <utility>

namespace Lumora::Engine {

// The statics a class's rules name (a counter, a flag, the current instance, a shared event) as thin
// faces over the calling thread's current run: each is an empty object whose reads and writes reach the
// run's Local<Slot>(), so a fresh run starts them anew and two runs on two threads never share them.
// With no current run every use throws std::logic_error naming Slot::Name.
//
// `Slot` is a small struct with `static constexpr const char* Name` and the member `value` (RunValue) or
// `event` (RunEvent), holding the value a fresh run starts with:
//
//     struct AssetsYetToLoadSlot {
//         static constexpr const char* Name = "LoadAssetSlot::assetsYetToLoad";
//         int value = 0;
//     };
//     static inline Engine::RunValue<AssetsYetToLoadSlot> assetsYetToLoad;
//
//     ++assetsYetToLoad;  if (assetsYetToLoad == 0) ...  assetsYetToLoad = 0;
template <class Slot> class RunValue {
public:
    using Value = decltype(Slot::value);

    constexpr RunValue() = default;

    static Value& Get() { return Runtime::Get(Slot::Name).template Local<Slot>().value; }

    operator Value() const { return Get(); }
    const RunValue& operator=(Value value) const {
        Get() = std::move(value);
        return *this;
    }

    Value operator++() const requires std::integral<Value> { return ++Get(); }
    Value operator--() const requires std::integral<Value> { return --Get(); }
    Value operator++(int) const requires std::integral<Value> { return Get()++; }
    Value operator--(int) const requires std::integral<Value> { return Get()--; }

    Value operator->() const requires std::is_pointer_v<Value> { return Get(); }
};

// A shared event kept per run (see RunValue); Slot holds `event`. Subscriptions live as long as the run
// that took them: a listener of one run never hears another's raise.
template <class Slot> class RunEvent {
public:
    using EventType = std::remove_cvref_t<decltype(Slot::event)>;
    using Listener = typename EventType::Listener;

    constexpr RunEvent() = default;

    static EventType& Get() { return Runtime::Get(Slot::Name).template Local<Slot>().event; }
    operator EventType&() const { return Get(); }

    Subscription Subscribe(Listener listener) const { return Get().Subscribe(std::move(listener)); }
    // Nothing to do when the run has no such event (never used, or gone in the run's teardown).
    void Unsubscribe(Subscription subscription) const {
        if (Slot* slot = Runtime::Get(Slot::Name).template FindLocal<Slot>()) {
            slot->event.Unsubscribe(subscription);
        }
    }
    void UnsubscribeAll() const {
        if (Slot* slot = Runtime::Get(Slot::Name).template FindLocal<Slot>()) {
            slot->event.UnsubscribeAll();
        }
    }
    template <typename... Args> void Raise(Args&&... args) const { Get().Raise(std::forward<Args>(args)...); }
    std::size_t listenerCount() const { return Get().listenerCount(); }
    bool empty() const { return Get().empty(); }
};

} // namespace Lumora::Engine
