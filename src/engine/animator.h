#pragma once

#include "engine/component.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Lumora::Engine {

// The parameter side of a state machine: named triggers and int/bool/float parameters. The window
// front end (or a state graph built on top) consumes triggers; headless, they stay set until
// consumed or reset, and the history records every SetTrigger so tests and the front end can see
// which animations were asked for even after a trigger was consumed.
class Animator : public Component {
public:
    static constexpr std::size_t HistoryCapacity = 32;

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
    const std::string& lastTrigger() const { return lastTrigger_; }
    double lastTriggerTime() const { return lastTriggerTime_; }
    double enabledTime() const { return enabledTime_; }

    // The names passed to SetTrigger, oldest first, at most HistoryCapacity of them.
    const std::deque<std::string>& triggerHistory() const { return triggerHistory_; }
    void ClearTriggerHistory() { triggerHistory_.clear(); }

protected:
    void OnEnable() override;

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view value) const { return std::hash<std::string_view>{}(value); }
    };
    template <typename T> using Table = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

    Table<bool> triggers_;
    Table<int> integers_;
    Table<bool> bools_;
    Table<float> floats_;
    std::deque<std::string> triggerHistory_;
    std::string lastTrigger_;
    double lastTriggerTime_ = 0.0;
    double enabledTime_ = 0.0;
};

} // namespace Lumora::Engine
