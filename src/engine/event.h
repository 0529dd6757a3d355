#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Lumora::Engine {

// Names one listener of one event. The default value names nothing.
struct Subscription {
    std::uint64_t id = 0;

    bool valid() const { return id != 0; }
    bool operator==(const Subscription&) const = default;
};

// A list of listeners called in subscription order. Safe against changes from inside a raise:
// a listener subscribed during a raise is first called by the next raise; a listener unsubscribed
// during a raise is not called after that point, even in the raise under way. Nested raises are
// allowed. Listeners live in one vector that is only compacted when no raise runs, so raising
// allocates nothing.
template <typename... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Listener listener) {
        Subscription subscription{++lastId_};
        // During a raise the vector may not move under the listener that is running.
        (raising_ > 0 ? pending_ : listeners_).push_back(Entry{subscription.id, std::move(listener)});
        return subscription;
    }

    // Unknown or already removed subscriptions are ignored.
    void Unsubscribe(Subscription subscription) {
        if (!subscription.valid()) {
            return;
        }
        auto matches = [&](const Entry& entry) { return entry.id == subscription.id; };
        if (auto it = std::find_if(pending_.begin(), pending_.end(), matches); it != pending_.end()) {
            pending_.erase(it);
            return;
        }
        auto it = std::find_if(listeners_.begin(), listeners_.end(), matches);
        if (it == listeners_.end()) {
            return;
        }
        if (raising_ > 0) {
            it->id = 0; // dropped once no raise holds the vector
            dirty_ = true;
        } else {
            listeners_.erase(it);
        }
    }

    void UnsubscribeAll() {
        pending_.clear();
        if (raising_ > 0) {
            for (Entry& entry : listeners_) {
                entry.id = 0;
            }
            dirty_ = true;
        } else {
            listeners_.clear();
        }
    }

    void Raise(Args... args) {
        ++raising_;
        struct Guard {
            Event& event;
            ~Guard() {
                if (--event.raising_ == 0) {
                    event.Settle();
                }
            }
        } guard{*this};
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (listeners_[i].id != 0) {
                listeners_[i].listener(args...);
            }
        }
    }

    std::size_t listenerCount() const {
        std::size_t live = pending_.size();
        for (const Entry& entry : listeners_) {
            live += entry.id != 0 ? 1 : 0;
        }
        return live;
    }
    bool empty() const { return listenerCount() == 0; }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
    };

    void Settle() {
        if (dirty_) {
            std::erase_if(listeners_, [](const Entry& entry) { return entry.id == 0; });
            dirty_ = false;
        }
        for (Entry& entry : pending_) {
            listeners_.push_back(std::move(entry));
        }
        pending_.clear();
    }

    std::vector<Entry> listeners_;
    std::vector<Entry> pending_;
    std::uint64_t lastId_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

// Unsubscribes when destroyed or reassigned. Move-only. The event must outlive it.
class [[nodiscard]] ScopedSubscription {
public:
    ScopedSubscription() = default;
    template <typename... Args>
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Listener listener)
        : event_(&event), subscription_(event.Subscribe(std::move(listener))),
          unsubscribe_([](void* target, Subscription subscription) {
              static_cast<Event<Args...>*>(target)->Unsubscribe(subscription);
          }) {}
    // From a face that reaches an event of the current run (RunEvent).
    template <typename Face>
    requires requires {
        typename Face::EventType;
        Face::Get();
    }
    ScopedSubscription(const Face& /*face*/, typename Face::Listener listener)
        : ScopedSubscription(Face::Get(), std::move(listener)) {}
    ScopedSubscription(ScopedSubscription&& other) noexcept
        : event_(std::exchange(other.event_, nullptr)), subscription_(std::exchange(other.subscription_, {})),
          unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            event_ = std::exchange(other.event_, nullptr);
            subscription_ = std::exchange(other.subscription_, {});
            unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() { Reset(); }

    void Reset() {
        if (event_ != nullptr) {
            unsubscribe_(event_, subscription_);
            event_ = nullptr;
            subscription_ = {};
        }
    }
    Subscription subscription() const { return subscription_; }
    explicit operator bool() const { return event_ != nullptr; }

private:
    void* event_ = nullptr;
    Subscription subscription_;
    void (*unsubscribe_)(void*, Subscription) = nullptr;
};

} // namespace Lumora::Engine
