#pragma once

#include <cstdint>

namespace Lumora::Engine {

class GameObject;

// A non-owning reference that knows when its object is gone. Plain pointers are the rule; this is
// for the few holders that may outlive what they point at (tweens, long waits). Objects register
// in a recycled slot table, so taking a reference allocates nothing. Main thread only.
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
};

namespace detail {
// Called by GameObject's constructor and destructor only.
std::uint32_t RegisterObject(GameObject* object);
void UnregisterObject(std::uint32_t slot);
std::uint32_t ObjectGeneration(std::uint32_t slot);
} // namespace detail

} // namespace Lumora::Engine
