#pragma once

#include "engine/component.h"

namespace Lumora::Core {

class ObjectPool;

// Put on every copy a pool makes, so that whoever holds the copy can give it back to the right pool.
class PooledObject : public Engine::Component {
public:
    ObjectPool* pool = nullptr;

    // Whether the copy sits in one of its pool's stacks. Kept by the pool so that a copy given back
    // twice is stored once without searching the stacks.
    bool IsStoredInPool() const { return storedInPool_; }

private:
    friend class ObjectPool;
    bool storedInPool_ = false;
};

} // namespace Lumora::Core
