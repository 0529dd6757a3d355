#pragma once

namespace Lumora::Game::Common {

// Counts the routines of one kind that are under way on the board (gravity passes, delayed
// explosions, regenerations). A routine holds a Scope in its own frame for as long as it lives, so
// the count falls back however the routine ends: run to its end, or stopped through its handle (a
// level loaded mid-move stops them all). The counter must outlive every routine that holds a scope:
// the board declares its counters before the handles of those routines.
class BusyCounter {
public:
    class [[nodiscard]] Scope {
    public:
        explicit Scope(BusyCounter& counter) : counter_(&counter) { ++counter_->count_; }
        ~Scope() {
            if (counter_ != nullptr) {
                --counter_->count_;
            }
        }
        Scope(Scope&& other) noexcept : counter_(other.counter_) { other.counter_ = nullptr; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        Scope& operator=(Scope&&) = delete;

    private:
        BusyCounter* counter_;
    };

    BusyCounter() = default;
    BusyCounter(const BusyCounter&) = delete;
    BusyCounter& operator=(const BusyCounter&) = delete;

    Scope Hold() { return Scope(*this); }
    bool IsBusy() const { return count_ > 0; }
    int Count() const { return count_; }

private:
    int count_ = 0;
};

} // namespace Lumora::Game::Common
