/*
 * Stores an animator's triggers and parameters by name. Trigger names are kept once per thread
 * through Keep, so a trigger is found by comparing pointers instead of text. SetTrigger is the
 * call that adds names; resetting, testing and consuming go through Kept, which only looks them
 * up. Integers, bools and floats live in separate tables with their own copies of the names.
 */
#include "engine/animator.h"

#include "engine/runtime.h"

#include <unordered_set>
#include <utility>

namespace Lumora::Engine {

namespace {
// Looks up by view first, so only a new name pays for building a std::string.
template <typename Table, typename Value> void Put(Table& table, std::string_view name, Value value) {
    if (auto it = table.find(name); it != table.end()) {
        it->second = value;
    } else {
        table.emplace(std::string(name), value);
    }
}

double Now() {
    const Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->clock().Time() : 0.0;
}

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view value) const { return std::hash<std::string_view>{}(value); }
};

// Trigger names are a handful of words used over and over; each is kept once per thread (runs keep to
// their thread) and never freed, so animators hold plain pointers to them.
std::unordered_set<std::string, NameHash, std::equal_to<>>& KeptNames() {
    thread_local std::unordered_set<std::string, NameHash, std::equal_to<>> names;
    return names;
}

// An unordered_set keeps its elements at the same address through a rehash, so the returned
// reference stays valid as more names are added; the pointers held in triggers and history rely on
// this.
const std::string& Keep(std::string_view name) {
    auto& names = KeptNames();
    if (auto it = names.find(name); it != names.end()) {
        return *it;
    }
    return *names.emplace(name).first;
}

// nullptr for a name never kept, which no animator can have set.
const std::string* Kept(std::string_view name) {
    const auto& names = KeptNames();
    auto it = names.find(name);
    return it != names.end() ? &*it : nullptr;
}

// A missing name gives a value-initialized result and adds no entry.
template <typename Table> auto Read(const Table& table, std::string_view name) {
    auto it = table.find(name);
    return it != table.end() ? it->second : typename Table::mapped_type{};
}
} // namespace

// Gives lastTrigger_ a target before the first SetTrigger, so lastTrigger() can dereference it
// without a null check.
const std::string& Animator::NoTrigger() {
    static const std::string none;
    return none;
}

Animator::TriggerState* Animator::FindTrigger(const std::string* name) {
    return const_cast<TriggerState*>(std::as_const(*this).FindTrigger(name));
}

const Animator::TriggerState* Animator::FindTrigger(const std::string* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    // Only the first triggerCount_ slots are in use; names beyond them are in moreTriggers_.
    for (std::size_t i = 0; i < triggerCount_; ++i) {
        if (triggers_[i].name == name) {
            return &triggers_[i];
        }
    }
    for (const TriggerState& state : moreTriggers_) {
        if (state.name == name) {
            return &state;
        }
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    const std::string& kept = Keep(name);
    // Resetting or consuming only clears the flag, so a name keeps its slot and setting it again
    // adds nothing. With 8 inline slots, the ninth distinct name goes to moreTriggers_.
    if (TriggerState* state = FindTrigger(&kept)) {
        state->set = true;
    } else if (triggerCount_ < InlineTriggers) {
        triggers_[triggerCount_++] = {&kept, true};
    } else {
        moreTriggers_.push_back({&kept, true});
    }
    // Recorded even when the trigger was already set, so repeated requests stay visible; once 32
    // are held, the oldest is overwritten.
    triggerHistory_.Push(kept);
    lastTrigger_ = &kept;
    lastTriggerTime_ = Now();
}

void Animator::OnEnable() {
    enabledTime_ = Now();
}

void Animator::ResetTrigger(std::string_view name) {
    if (TriggerState* state = FindTrigger(Kept(name))) {
        state->set = false;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const TriggerState* state = FindTrigger(Kept(name));
    return state != nullptr && state->set;
}

bool Animator::ConsumeTrigger(std::string_view name) {
    TriggerState* state = FindTrigger(Kept(name));
    if (state == nullptr || !state->set) {
        return false;
    }
    state->set = false;
    return true;
}

void Animator::SetInteger(std::string_view name, int value) {
    Put(integers_, name, value);
}

void Animator::SetBool(std::string_view name, bool value) {
    Put(bools_, name, value);
}

void Animator::SetFloat(std::string_view name, float value) {
    Put(floats_, name, value);
}

int Animator::GetInteger(std::string_view name) const {
    return Read(integers_, name);
}

bool Animator::GetBool(std::string_view name) const {
    return Read(bools_, name);
}

float Animator::GetFloat(std::string_view name) const {
    return Read(floats_, name);
}

} // namespace Lumora::Engine
