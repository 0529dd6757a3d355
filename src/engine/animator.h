#pragma once

#include "engine/component.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Lumora::Engine {

// The trigger names an Animator was asked for, oldest first, read in place: each name is the one copy
// kept for the calling thread (see Animator::SetTrigger), so keeping a trigger costs no allocation.
class TriggerHistory {
public:
    static constexpr std::size_t Capacity = 32;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        const_iterator() = default;
        const_iterator(const TriggerHistory* history, std::size_t index) : history_(history), index_(index) {}
        reference operator*() const { return (*history_)[index_]; }
        pointer operator->() const { return &(*history_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        const TriggerHistory* history_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string;
    using size_type = std::size_t;
    using reference = const std::string&;
    using const_reference = const std::string&;
    using difference_type = std::ptrdiff_t;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::string& operator[](std::size_t index) const { return *names_[(first_ + index) % Capacity]; }
    const std::string& front() const { return (*this)[0]; }
    const std::string& back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    void Push(const std::string& name) {
        if (size_ == Capacity) {
            names_[first_] = &name;
            first_ = (first_ + 1) % Capacity;
        } else {
            names_[(first_ + size_++) % Capacity] = &name;
        }
    }
    void Clear() {
        first_ = 0;
        size_ = 0;
    }

private:
    std::array<const std::string*, Capacity> names_{};
    std::size_t first_ = 0;
    std::size_t size_ = 0;
};

// The parameter side of a state machine: named triggers and int/bool/float parameters. The window
// front end (or a state graph built on top) consumes triggers; headless, they stay set until
// consumed or reset, and the history records every SetTrigger so tests and the front end can see
// which animations were asked for even after a trigger was consumed.
class Animator : public Component {
public:
    static constexpr std::size_t HistoryCapacity = TriggerHistory::Capacity;

    bool playing = true;
    // The state last asked for by name with Play; empty until then.
    std::string playingState;

    // Jumps to a named state of the state graph; headless, only remembered.
    void Play(std::string_view stateName) { playingState = std::string(stateName); }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Clears the trigger; true when it was set.
    bool ConsumeTrigger(std::string_view name);

    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    // Unset parameters read as 0 / false / 0.
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    // For a front end's looks, which play from the moment they were asked for: the last trigger set and
    // the simulated time it was set at, and the time the animator was last enabled (0 without a current
    // run). Nothing of the rules reads them.
    const std::string& lastTrigger() const { return *lastTrigger_; }
    double lastTriggerTime() const { return lastTriggerTime_; }
    double enabledTime() const { return enabledTime_; }

    // The names passed to SetTrigger, oldest first, at most HistoryCapacity of them.
    const TriggerHistory& triggerHistory() const { return triggerHistory_; }
    void ClearTriggerHistory() { triggerHistory_.Clear(); }

protected:
    void OnEnable() override;

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view value) const { return std::hash<std::string_view>{}(value); }
    };
    template <typename T> using Table = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

    // A trigger, by its kept name: the few an animator uses live inline, so that the first SetTrigger of
    // a name on each of thousands of pooled animators allocates nothing.
    struct TriggerState {
        const std::string* name = nullptr;
        bool set = false;
    };
    static constexpr std::size_t InlineTriggers = 8;
    static const std::string& NoTrigger();
    TriggerState* FindTrigger(const std::string* name);
    const TriggerState* FindTrigger(const std::string* name) const;

    std::array<TriggerState, InlineTriggers> triggers_{};
    std::size_t triggerCount_ = 0;
    std::vector<TriggerState> moreTriggers_;
    Table<int> integers_;
    Table<bool> bools_;
    Table<float> floats_;
    TriggerHistory triggerHistory_;
    const std::string* lastTrigger_ = &NoTrigger();
    double lastTriggerTime_ = 0.0;
    double enabledTime_ = 0.0;
};

} // namespace Lumora::Engine
