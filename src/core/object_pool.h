#pragma once

#include "core/pooled_object.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object_template.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Lumora::Core {

// Lends copies of one object template: copies are made up front by Initialize, taken (activated) by
// GetObject and given back (deactivated) by ReturnObject, so that nothing is created or destroyed
// during play once the pool is warm. Copies are children of the pool's object; a pool grows by one
// copy whenever it is asked for more than it holds and never shrinks.
//
// Set the fields before the pool's object first becomes active: whether the pool can preload is
// decided in Awake from the template.
class ObjectPool : public Engine::Component {
public:
    using GameObject = Engine::GameObject;

    ~ObjectPool() override;

    Engine::ObjectTemplate objectTemplate;
    std::int32_t initialSize = 0;
    std::int32_t maxPreloadedCopies = 0;

    virtual void Initialize();
    // The layer is ignored by a plain pool. Null only when the pool has no template to copy.
    virtual GameObject* GetObject(int layer = 0);
    // Deactivates the copy and keeps it for later; a copy that is already kept is not kept twice.
    // Objects that this pool did not make are refused with an error.
    virtual void ReturnObject(GameObject* object, int layer = 0);
    // Takes back every active copy; inactive ones stay where they are.
    virtual void Reset();
    // Readies one inactive copy whose picture starts loading now, if the template loads
    // asynchronously and fewer than maxPreloadedCopies are ready. The layer is ignored here.
    virtual void PreloadObject(int layer = 0);
    // Puts every preloaded copy back among the plain ones, releasing its picture once it may.
    virtual void ReturnPreloadedObjects();

    GameObject* CreateInstance();
    // Makes copies until the pool has made `copies` in all, so that a level that is about to start
    // finds what it will use; a pool that has made as many already is left alone.
    void Reserve(int copies);

    bool CanPreload() const { return canPreload; }
    // Copies made since the pool was created.
    int CreatedCopies() const { return createdCopies_; }
    // Copies made because a loan or a preload found nothing stored: the pool was sized too small for
    // what was played.
    int GrownCopies() const { return grownCopies_; }
    // Copies out on loan now.
    std::size_t LentCount() const { return lent_.size(); }
    // Copies ready to lend, preloaded ones included.
    virtual std::size_t StoredCount() const { return instances.size() + preloadedInstances.size(); }
    virtual std::size_t PreloadedCount() const { return preloadedInstances.size(); }
    // Goes up whenever the preloaded copies change (preloaded, lent or put back), so that a caller can
    // tell that what it preloaded is still there as it left it.
    std::uint64_t PreloadChanges() const { return preloadChanges_; }

protected:
    // Stacks hold the pooled component of each copy, which carries the stored flag, so that taking
    // and giving back need no look-up on the object.
    using Stack = std::vector<PooledObject*>;

    void Awake() override;

    // One inactive copy of `source` under the pool's object, carrying a T (PooledObject or a subclass)
    // that names this pool.
    template <typename T> T& MakeCopy(const Engine::ObjectTemplate& source);

    static void Push(Stack& stack, PooledObject& pooled);
    static PooledObject& Pop(Stack& stack);
    // Ends the copy's loan; handles kept from it no longer reach it.
    static void MarkGivenBack(PooledObject& pooled);
    // Hands the copy out: fresh for its new use, then active.
    static GameObject* Lend(PooledObject& pooled);
    static void FindLendListeners(PooledObject& pooled);
    static void StartLoadingWhileInactive(GameObject& object);
    void ReleasePictureWhenPossible(GameObject& object);
    // Counts and logs a copy made on demand; a plain pool names no layer (-1).
    void NoteGrowth(const PooledObject* made, int layer, int layerCopies);
    // The pooled component of a copy that this pool made, else null with the error logged.
    PooledObject* OwnCopy(GameObject* object, const char* operation) const;
    // Every active copy of this pool below its object, in hierarchy order. Only the lent copies are
    // looked at, so that a restart costs what is lent and not what the pool holds.
    template <typename T> void CollectActiveCopies(std::vector<T*>& out) const;

    bool canPreload = false;
    Stack instances;
    Stack preloadedInstances;
    std::uint64_t preloadChanges_ = 0;

private:
    friend class PooledObject;

    PooledObject* CreatePooledCopy();
    static void TrackLent(PooledObject& pooled);
    static void UntrackLent(PooledObject& pooled);
    void CollectLentCopies(std::vector<PooledObject*>& out) const;

    // Unordered: a copy leaves it by swapping the last one into its place.
    std::vector<PooledObject*> lent_;

    int createdCopies_ = 0;
    int grownCopies_ = 0;
};

template <typename T> T& ObjectPool::MakeCopy(const Engine::ObjectTemplate& source) {
    GameObject& copy = gameObject().CreateChild(source.name);
    try {
        // Built while active, as a scene copy would be, so that the components' first activation
        // (and an asset slot's first deactivation) happens here and not when the copy is first lent.
        source.build(copy);
    } catch (...) {
        GameObject::Destroy(&copy);
        throw;
    }
    T& pooled = copy.AddComponent<T>();
    pooled.pool = this;
    pooled.creationIndex_ = static_cast<std::uint32_t>(createdCopies_);
    FindLendListeners(pooled);
    copy.SetActive(false);
    ++createdCopies_;
    return pooled;
}

template <typename T> void ObjectPool::CollectActiveCopies(std::vector<T*>& out) const {
    static_assert(std::is_base_of_v<PooledObject, T>);
    std::vector<PooledObject*> lent;
    CollectLentCopies(lent);
    out.clear();
    out.reserve(lent.size());
    // Every copy of a pool carries the T its pool makes.
    for (PooledObject* pooled : lent) {
        out.push_back(static_cast<T*>(pooled));
    }
}

} // namespace Lumora::Core
