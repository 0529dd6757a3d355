#pragma once

#include <cstdint>

namespace Lumora::Engine {

class GameObject;

// A non-owning reference that knows when its object is gone. Plain pointers are the rule; this is
// for the few holders that may outlive what they point at (tweens, long waits). Objects register
// in a recycled slot table of their run (ObjectTable), so taking a reference allocates nothing. It
// resolves on the thread of its run, while that run is current; elsewhere, and once the run is gone,
// it answers nullptr.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(const GameObject* object);

    GameObject* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef&) const = default;

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0; // 0 never matches a live slot
    std::uint32_t table_ = 0;
};

} // namespace Lumora::Engine
