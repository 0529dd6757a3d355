#pragma once

#include "engine/component.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumora::Core {

class ObjectPool;

// A component of a pooled copy that starts every loan afresh: the pool calls it each time it lends the
// copy, before activating it, so that nothing of the copy's previous use (its cell, its layers) leaks
// into the next one.
class PoolLendListener {
public:
    virtual ~PoolLendListener() = default;
    virtual void OnLentFromPool() = 0;

protected:
    PoolLendListener() = default;
    PoolLendListener(const PoolLendListener&) = default;
    PoolLendListener& operator=(const PoolLendListener&) = default;
};

// Put on every copy a pool makes, so that whoever holds the copy can give it back to the right pool.
class PooledObject : public Engine::Component {
public:
    ObjectPool* pool = nullptr;

    ~PooledObject() override;

    // Whether the copy sits in one of its pool's stacks. Kept by the pool so that a copy given back
    // twice is stored once without searching the stacks.
    bool IsStoredInPool() const { return storedInPool_; }
    // Whether the copy is out on loan: from GetObject until it is given back.
    bool IsLent() const { return lent_; }
    // Counts the loans of the copy, so that whoever kept it from one loan can tell when it has come
    // back and gone out again (a handle compares the number it kept with this one).
    std::uint32_t LendGeneration() const { return lendGeneration_; }

private:
    friend class ObjectPool;
    bool storedInPool_ = false;
    bool lent_ = false;
    std::uint32_t lendGeneration_ = 0;
    // Place among the copies the pool made, which is the copy's place among its siblings while no
    // one moves it: a restart gives copies back in this order.
    std::uint32_t creationIndex_ = 0;
    // While lent: the pool whose list of lent copies holds this one, and where. The pool clears it
    // when it goes first, and the copy takes itself off the list when it does.
    ObjectPool* lentTo_ = nullptr;
    std::size_t lentSlot_ = 0;
    // Found once, when the copy is made.
    std::vector<PoolLendListener*> lendListeners_;
};

} // namespace Lumora::Core
