/*
 * Moves copies between a plain stack, a preloaded stack and a list of loans. GetObject pops a copy
 * and Lend lists it; ReturnObject checks ownership, ends the loan through MarkGivenBack and pushes
 * the copy on the plain stack. Push and Pop alone change storedInPool_, while lentTo_ and
 * lentSlot_ mirror a copy's place in lent_, so that it can be unlinked without a search. Awake
 * must run before PreloadObject, since canPreload is false until then.
 */
#include "core/object_pool.h"

#include "assets/load_asset_slot.h"
#include "core/pooled_layered_object.h"
#include "engine/log.h"
#include "engine/transform.h"

#include <algorithm>
#include <typeinfo>

namespace Lumora::Core {

namespace {

Assets::LoadAssetSlot* AssetSlotOf(const Engine::GameObject& object) {
    return object.GetComponentInChildren<Assets::LoadAssetSlot>(true);
}

} // namespace

// A copy destroyed while on loan leaves the pool's list here; otherwise lent_ would keep a
// dangling pointer.
PooledObject::~PooledObject() {
    if (lentTo_ != nullptr) {
        ObjectPool::UntrackLent(*this);
    }
}

ObjectPool::~ObjectPool() {
    // Copies that outlive the pool must not reach back into its list from their own destructor.
    for (PooledObject* pooled : lent_) {
        pooled->lentTo_ = nullptr;
    }
}

void ObjectPool::Awake() {
    canPreload = static_cast<bool>(objectTemplate.build) && objectTemplate.loadsAsynchronously;
}

void ObjectPool::Initialize() {
    // Added to the present size, because Reserve may have stored copies already. A negative
    // initialSize counts as 0, and the loop below then makes nothing.
    instances.reserve(instances.size() + static_cast<std::size_t>(std::max(0, initialSize)));
    for (int i = 0; i < initialSize; ++i) {
        PooledObject* copy = CreatePooledCopy();
        if (copy == nullptr) {
            return;
        }
        Push(instances, *copy);
    }
}

PooledObject* ObjectPool::CreatePooledCopy() {
    if (!objectTemplate.build) {
        Engine::Log::Error("Object pool '{}' has no template to copy", gameObject().name);
        return nullptr;
    }
    return &MakeCopy<PooledObject>(objectTemplate);
}

// The target is the number of copies ever made, not the number stored: with 5 made, 2 of them
// lent, Reserve(8) makes 3. MakeCopy raises createdCopies_, which is what ends the loop.
void ObjectPool::Reserve(int copies) {
    if (copies > createdCopies_) {
        instances.reserve(instances.size() + static_cast<std::size_t>(copies - createdCopies_));
    }
    while (createdCopies_ < copies) {
        PooledObject* copy = CreatePooledCopy();
        if (copy == nullptr) {
            return;
        }
        Push(instances, *copy);
    }
}

// Called after the copy is made, so the logged totals include it. A failed copy is not counted as
// growth.
void ObjectPool::NoteGrowth(const PooledObject* made, int layer, int layerCopies) {
    if (made == nullptr) {
        return;
    }
    ++grownCopies_;
    if (layer < 0) {
        Engine::Log::Debug("Object pool '{}' grew to {} copies", gameObject().name, createdCopies_);
    } else {
        Engine::Log::Debug("Object pool '{}' grew to {} copies ({} of layer {})", gameObject().name,
                           createdCopies_, layerCopies, layer);
    }
}

Engine::GameObject* ObjectPool::CreateInstance() {
    PooledObject* copy = CreatePooledCopy();
    return copy != nullptr ? &copy->gameObject() : nullptr;
}

Engine::GameObject* ObjectPool::GetObject(int /*layer*/) {
    PooledObject* pooled = nullptr;
    // A preloaded copy goes first, as loading was already requested for it. Taking one raises
    // preloadChanges_, so a caller that compares the counter notices that its preload was used.
    if (!preloadedInstances.empty()) {
        pooled = &Pop(preloadedInstances);
        ++preloadChanges_;
    } else if (!instances.empty()) {
        pooled = &Pop(instances);
    } else {
        pooled = CreatePooledCopy();
        NoteGrowth(pooled, -1, 0);
    }
    return pooled != nullptr ? Lend(*pooled) : nullptr;
}

void ObjectPool::ReturnObject(GameObject* object, int /*layer*/) {
    PooledObject* pooled = OwnCopy(object, "ReturnObject");
    if (pooled == nullptr) {
        return;
    }
    MarkGivenBack(*pooled);
    object->SetActive(false);
    // A copy given back twice, or given back while it waits preloaded, stays on the stack it is
    // on.
    if (!pooled->IsStoredInPool()) {
        Push(instances, *pooled);
    }
}

void ObjectPool::Reset() {
    // Works on a separate list, because each ReturnObject removes an entry from lent_ and moves
    // another into its place.
    std::vector<PooledObject*> active;
    CollectActiveCopies(active);
    for (PooledObject* pooled : active) {
        ReturnObject(&pooled->gameObject(), 0);
    }
}

void ObjectPool::PreloadObject(int /*layer*/) {
    if (!canPreload ||
        preloadedInstances.size() >= static_cast<std::size_t>(std::max(0, maxPreloadedCopies))) {
        return;
    }
    // Moving a stored copy keeps the total unchanged; only an empty plain stack makes the pool
    // grow.
    PooledObject* pooled = nullptr;
    if (!instances.empty()) {
        pooled = &Pop(instances);
    } else {
        pooled = CreatePooledCopy();
        NoteGrowth(pooled, -1, 0);
    }
    if (pooled == nullptr) {
        return;
    }
    StartLoadingWhileInactive(pooled->gameObject());
    Push(preloadedInstances, *pooled);
    ++preloadChanges_;
}

void ObjectPool::ReturnPreloadedObjects() {
    if (!preloadedInstances.empty()) {
        ++preloadChanges_;
    }
    while (!preloadedInstances.empty()) {
        PooledObject& pooled = Pop(preloadedInstances);
        ReleasePictureWhenPossible(pooled.gameObject());
        Push(instances, pooled);
    }
}

void ObjectPool::MarkGivenBack(PooledObject& pooled) {
    // Null for a copy that is not on loan, such as one from CreateInstance or one already given
    // back.
    if (pooled.lentTo_ != nullptr) {
        UntrackLent(pooled);
    }
    pooled.lent_ = false;
    pooled.gameObject().MarkReused();
}

void ObjectPool::Push(Stack& stack, PooledObject& pooled) {
    pooled.storedInPool_ = true;
    stack.push_back(&pooled);
}

Engine::GameObject* ObjectPool::Lend(PooledObject& pooled) {
    // Before the listeners run: a tile that starts its loan afresh may already hand out handles.
    ++pooled.lendGeneration_;
    pooled.lent_ = true;
    // Guards against a second entry in lent_, since lentSlot_ can describe only one place.
    if (pooled.lentTo_ == nullptr) {
        TrackLent(pooled);
    }
    pooled.gameObject().MarkReused();
    for (PoolLendListener* listener : pooled.lendListeners_) {
        listener->OnLentFromPool();
    }
    pooled.gameObject().SetActive(true);
    return &pooled.gameObject();
}

void ObjectPool::TrackLent(PooledObject& pooled) {
    ObjectPool& pool = *pooled.pool;
    pooled.lentTo_ = &pool;
    pooled.lentSlot_ = pool.lent_.size();
    pool.lent_.push_back(&pooled);
}

// Requires a copy that is on the list. With A, B, C listed, removing A puts C in slot 0, sets its
// lentSlot_ to 0 and drops the last entry, leaving C, B. When the copy is itself the last, the
// assignments change nothing and only the pop counts.
void ObjectPool::UntrackLent(PooledObject& pooled) {
    std::vector<PooledObject*>& lent = pooled.lentTo_->lent_;
    PooledObject* last = lent.back();
    lent[pooled.lentSlot_] = last;
    last->lentSlot_ = pooled.lentSlot_;
    lent.pop_back();
    pooled.lentTo_ = nullptr;
}

void ObjectPool::CollectLentCopies(std::vector<PooledObject*>& out) const {
    out.clear();
    const Engine::Transform& own = transform();
    for (PooledObject* pooled : lent_) {
        // A copy moved elsewhere (a praise text over the canvas) is no longer the pool's to take back,
        // and one that someone switched off is not in play.
        const GameObject& copy = pooled->gameObject();
        if (copy.activeSelf() && copy.transform().IsChildOf(own)) {
            out.push_back(pooled);
        }
    }
    // The swaps in UntrackLent scramble lent_, so the order is restored from creationIndex_.
    // Copies 0, 1, 2 with 0 returned and lent again are listed as 2, 1, 0 and come out as 0, 1, 2.
    std::sort(out.begin(), out.end(), [](const PooledObject* a, const PooledObject* b) {
        return a->creationIndex_ < b->creationIndex_;
    });
}

void ObjectPool::FindLendListeners(PooledObject& pooled) {
    const GameObject& copy = pooled.gameObject();
    for (std::size_t i = 0; i < copy.componentCount(); ++i) {
        // Most components are no listeners; the look-up remembers their types.
        if (auto* listener = Engine::ComponentAs<PoolLendListener>(&copy.GetComponentAt(i))) {
            pooled.lendListeners_.push_back(listener);
        }
    }
}

// The stack must not be empty, since back() on an empty vector is undefined; the callers test this
// first.
PooledObject& ObjectPool::Pop(Stack& stack) {
    PooledObject& pooled = *stack.back();
    stack.pop_back();
    pooled.storedInPool_ = false;
    return pooled;
}

void ObjectPool::StartLoadingWhileInactive(GameObject& object) {
    if (Assets::LoadAssetSlot* slot = AssetSlotOf(object)) {
        slot->InstantiateAsset();
    }
}

// The routine is started on the pool, not on the copy, which is inactive and goes back on the
// plain stack right after this call.
void ObjectPool::ReleasePictureWhenPossible(GameObject& object) {
    if (Assets::LoadAssetSlot* slot = AssetSlotOf(object)) {
        StartRoutine(slot->ReleaseAssetWhenPossible());
    }
}

PooledObject* ObjectPool::OwnCopy(GameObject* object, const char* operation) const {
    if (object == nullptr) {
        Engine::Log::Error("Object pool '{}': {} was given no object", gameObject().name, operation);
        return nullptr;
    }
    // A copy gets its pooled component last, after everything its template builds: that one is looked
    // at first, and the object's components are walked only when it is something else.
    PooledObject* pooled = nullptr;
    if (const std::size_t count = object->componentCount(); count > 0) {
        Engine::Component& last = object->GetComponentAt(count - 1);
        // The two kinds of pooled component the pools add, told apart without a cast.
        if (typeid(last) == typeid(PooledObject) || typeid(last) == typeid(PooledLayeredObject)) {
            pooled = static_cast<PooledObject*>(&last);
        }
    }
    if (pooled == nullptr) {
        pooled = object->GetComponent<PooledObject>();
    }
    // Having a pooled component is not enough: a copy from another pool would end up on this
    // pool's stack and be lent from here.
    if (pooled == nullptr || pooled->pool != this) {
        Engine::Log::Error("Object pool '{}': {} was given '{}', which this pool did not make",
                           gameObject().name, operation, object->name);
        return nullptr;
    }
    return pooled;
}

} // namespace Lumora::Core
