#include "engine/object_ref.h"

#include "engine/game_object.h"

#include <vector>

namespace Lumora::Engine {

namespace {

struct Entry {
    GameObject* object = nullptr;
    std::uint32_t generation = 1;
};

// Never freed, so references checked during static destruction still find a table.
std::vector<Entry>& Table() {
    static auto* table = new std::vector<Entry>();
    return *table;
}

std::vector<std::uint32_t>& FreeSlots() {
    static auto* slots = new std::vector<std::uint32_t>();
    return *slots;
}

} // namespace

ObjectRef::ObjectRef(const GameObject* object) {
    if (object != nullptr) {
        slot_ = object->refSlot_;
        generation_ = Table()[slot_].generation;
    }
}

GameObject* ObjectRef::Get() const {
    if (generation_ == 0) {
        return nullptr;
    }
    const Entry& entry = Table()[slot_];
    return entry.generation == generation_ ? entry.object : nullptr;
}

namespace detail {

std::uint32_t RegisterObject(GameObject* object) {
    auto& table = Table();
    auto& free = FreeSlots();
    std::uint32_t slot;
    if (free.empty()) {
        slot = static_cast<std::uint32_t>(table.size());
        table.emplace_back();
    } else {
        slot = free.back();
        free.pop_back();
    }
    table[slot].object = object;
    return slot;
}

void UnregisterObject(std::uint32_t slot) {
    Entry& entry = Table()[slot];
    entry.object = nullptr;
    if (++entry.generation == 0) {
        entry.generation = 1;
    }
    FreeSlots().push_back(slot);
}

std::uint32_t ObjectGeneration(std::uint32_t slot) {
    return Table()[slot].generation;
}

} // namespace detail

} // namespace Lumora::Engine
