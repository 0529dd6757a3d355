#include "engine/animator.h"

#include "engine/runtime.h"

namespace Lumora::Engine {

namespace {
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

template <typename Table> auto Read(const Table& table, std::string_view name) {
    auto it = table.find(name);
    return it != table.end() ? it->second : typename Table::mapped_type{};
}
} // namespace

void Animator::SetTrigger(std::string_view name) {
    Put(triggers_, name, true);
    if (triggerHistory_.size() == HistoryCapacity) {
        triggerHistory_.pop_front();
    }
    triggerHistory_.emplace_back(name);
    lastTrigger_.assign(name);
    lastTriggerTime_ = Now();
}

void Animator::OnEnable() {
    enabledTime_ = Now();
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) {
        it->second = false;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return Read(triggers_, name);
}

bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) {
        return false;
    }
    it->second = false;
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
