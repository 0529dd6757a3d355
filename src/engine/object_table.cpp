/*
 * Hands out slots, reusing the most recently freed one first, and raises a slot's generation on
 * release so that older references stop matching.
 */
#include "engine/object_table.h"

#include <atomic>

namespace Lumora::Engine {

namespace {
std::atomic<std::uint32_t> tableIds{0};
} // namespace

// 0 is never an id, so a default reference matches no table.
ObjectTable::ObjectTable() : id_(++tableIds) {}

std::uint32_t ObjectTable::Register(GameObject* object) {
    std::uint32_t slot;
    if (free_.empty()) {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    entries_[slot].object = object;
    return slot;
}

void ObjectTable::Unregister(std::uint32_t slot) {
    Entry& entry = entries_[slot];
    entry.object = nullptr;
    // Past 4294967295 the counter wraps to 0, the mark of an empty reference, so it moves on to 1.
    if (++entry.generation == 0) {
        entry.generation = 1;
    }
    free_.push_back(slot);
}

} // namespace Lumora::Engine
