#pragma once

#include <cstdint>
#include <vector>

namespace Lumora::Engine {

class GameObject;

// The reference slots of one run's objects (see ObjectRef): recycled, each with a generation that goes
// up when its object dies, so a stale reference is noticed instead of reaching the slot's next occupant.
// Every table has an id of its own in the process, so a reference taken in one run never reaches an
// object of another.
class ObjectTable {
public:
    ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    std::uint32_t id() const { return id_; }

    std::uint32_t Register(GameObject* object);
    void Unregister(std::uint32_t slot);
    std::uint32_t Generation(std::uint32_t slot) const { return entries_[slot].generation; }
    // The object in the slot while the generation matches, else nullptr.
    GameObject* Find(std::uint32_t slot, std::uint32_t generation) const {
        const Entry& entry = entries_[slot];
        return entry.generation == generation ? entry.object : nullptr;
    }
    // Objects registered and not yet gone.
    std::size_t liveCount() const { return entries_.size() - free_.size(); }

private:
    struct Entry {
        GameObject* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::uint32_t id_;
};

} // namespace Lumora::Engine
