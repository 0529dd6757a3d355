/*
 * Keeps two sets of optional stacks indexed by layer, one for plain copies and one for preloaded
 * ones. CreatePooledCopy stamps each copy with its layer, and ReturnObject picks the stack by that
 * stamp. Lending, ownership checks and loan tracking come from ObjectPool; this class chooses the
 * template and the stack. StackFor creates a stack when a copy is to be kept, while look-ups go
 * through ExistingStack.
 */
#include "core/layered_object_pool.h"

#include "engine/log.h"

#include <algorithm>

namespace Lumora::Core {

void LayeredObjectPool::Awake() {
    // all_of is true for an empty list, so emptiness is tested first. One template without build
    // or asynchronous loading turns preloading off for the whole pool.
    canPreload = !layerTemplates.empty() && std::all_of(layerTemplates.begin(), layerTemplates.end(),
                                                        [](const Engine::ObjectTemplate& layerTemplate) {
                                                            return layerTemplate.build &&
                                                                   layerTemplate.loadsAsynchronously;
                                                        });
}

// With three templates and initialSize 2 this makes six copies, two each for layers 0, 1 and 2.
// The first failure ends the whole run.
void LayeredObjectPool::Initialize() {
    for (int layer = 0; layer < LayerCount(); ++layer) {
        for (int i = 0; i < initialSize; ++i) {
            PooledLayeredObject* copy = CreatePooledCopy(layer);
            if (copy == nullptr) {
                return;
            }
            Push(StackFor(instances, layer), *copy);
        }
    }
}

PooledLayeredObject* LayeredObjectPool::CreatePooledCopy(int layer) {
    // LayerCount() itself is a valid layer, because layer k uses entry k - 1. With three
    // templates, layers 0 and 1 use entry 0, layer 2 entry 1 and layer 3 entry 2; layer 4 is
    // refused.
    if (layer < 0 || layer > LayerCount() || layerTemplates.empty()) {
        Engine::Log::Error("Layered object pool '{}': no template was set for layer {}", gameObject().name,
                           layer);
        return nullptr;
    }
    const Engine::ObjectTemplate& source = layerTemplates[static_cast<std::size_t>(std::max(0, layer - 1))];
    if (!source.build) {
        Engine::Log::Error("Layered object pool '{}': no template was set for layer {}", gameObject().name,
                           layer);
        return nullptr;
    }
    PooledLayeredObject& copy = MakeCopy<PooledLayeredObject>(source);
    copy.Layer = layer;
    const auto index = static_cast<std::size_t>(layer);
    if (index >= createdPerLayer_.size()) {
        createdPerLayer_.resize(index + 1, 0);
    }
    ++createdPerLayer_[index];
    return &copy;
}

// Counts copies made, lent ones included: with 3 made and 5 asked for, two are added. Without the
// null check, a layer that cannot be made would loop forever, as its count never rises.
void LayeredObjectPool::Reserve(int layer, int copies) {
    while (CreatedCopies(layer) < copies) {
        PooledLayeredObject* copy = CreatePooledCopy(layer);
        if (copy == nullptr) {
            return;
        }
        Push(StackFor(instances, layer), *copy);
    }
}

int LayeredObjectPool::CreatedCopies(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= createdPerLayer_.size()) {
        return 0;
    }
    return createdPerLayer_[static_cast<std::size_t>(layer)];
}

Engine::GameObject* LayeredObjectPool::CreateInstance(int layer) {
    PooledLayeredObject* copy = CreatePooledCopy(layer);
    return copy != nullptr ? &copy->gameObject() : nullptr;
}

Engine::GameObject* LayeredObjectPool::GetObject(int layer) {
    PooledObject* pooled = nullptr;
    // Preloaded copies go first, since loading was already requested for them; a copy is made only
    // when neither stack holds one for this layer.
    if (Stack* preloaded = ExistingStack(preloadedInstances, layer);
        preloaded != nullptr && !preloaded->empty()) {
        pooled = &Pop(*preloaded);
    } else if (Stack* stored = ExistingStack(instances, layer); stored != nullptr && !stored->empty()) {
        pooled = &Pop(*stored);
    } else {
        pooled = CreatePooledCopy(layer);
        NoteGrowth(pooled, layer, CreatedCopies(layer));
    }
    return pooled != nullptr ? Lend(*pooled) : nullptr;
}

void LayeredObjectPool::ReturnObject(GameObject* object, int /*layer*/) {
    PooledObject* pooled = OwnCopy(object, "ReturnObject");
    if (pooled == nullptr) {
        return;
    }
    MarkGivenBack(*pooled);
    object->SetActive(false);
    // Already on a stack, plain or preloaded: pushing it again would let two loans share one copy.
    if (pooled->IsStoredInPool()) {
        return;
    }
    // Every copy of this pool is a PooledLayeredObject: CreatePooledCopy is the only maker.
    auto& layered = static_cast<PooledLayeredObject&>(*pooled);
    Push(StackFor(instances, layered.Layer), layered);
}

void LayeredObjectPool::Reset() {
    std::vector<PooledLayeredObject*> active;
    CollectActiveCopies(active);
    // The list arrives in creation order, and the stable sort keeps that order within a layer.
    // Stacks are last in, first out, so the newest copy taken back is on top.
    std::stable_sort(
        active.begin(), active.end(),
        [](const PooledLayeredObject* a, const PooledLayeredObject* b) { return a->Layer < b->Layer; });
    for (PooledLayeredObject* pooled : active) {
        ReturnObject(&pooled->gameObject(), pooled->Layer);
    }
}

void LayeredObjectPool::PreloadObject(int layer) {
    // The limit covers all layers together: with maxPreloadedCopies 2, two ready copies of layer 1
    // block a preload for layer 3. A negative limit counts as 0.
    if (!canPreload || PreloadedCount() >= static_cast<std::size_t>(std::max(0, maxPreloadedCopies))) {
        return;
    }
    PooledObject* pooled = nullptr;
    if (Stack* stored = ExistingStack(instances, layer); stored != nullptr && !stored->empty()) {
        pooled = &Pop(*stored);
    } else {
        pooled = CreatePooledCopy(layer);
        NoteGrowth(pooled, layer, CreatedCopies(layer));
    }
    if (pooled == nullptr) {
        return;
    }
    StartLoadingWhileInactive(pooled->gameObject());
    Push(StackFor(preloadedInstances, layer), *pooled);
}

void LayeredObjectPool::ReturnPreloadedObjects() {
    for (std::size_t layer = 0; layer < preloadedInstances.size(); ++layer) {
        // The reference stays valid through the loop because StackFor resizes instances here, not
        // preloadedInstances.
        std::optional<Stack>& preloaded = preloadedInstances[layer];
        while (preloaded && !preloaded->empty()) {
            PooledObject& pooled = Pop(*preloaded);
            ReleasePictureWhenPossible(pooled.gameObject());
            Push(StackFor(instances, static_cast<int>(layer)), pooled);
        }
    }
}

std::size_t LayeredObjectPool::StoredCount() const {
    std::size_t count = PreloadedCount();
    for (const std::optional<Stack>& stack : instances) {
        count += stack ? stack->size() : 0;
    }
    return count;
}

std::size_t LayeredObjectPool::PreloadedCount() const {
    std::size_t count = 0;
    for (const std::optional<Stack>& stack : preloadedInstances) {
        count += stack ? stack->size() : 0;
    }
    return count;
}

std::size_t LayeredObjectPool::StoredCount(int layer) const {
    const Stack* stored = ExistingStack(instances, layer);
    const Stack* preloaded = ExistingStack(preloadedInstances, layer);
    return (stored != nullptr ? stored->size() : 0) + (preloaded != nullptr ? preloaded->size() : 0);
}

bool LayeredObjectPool::HasStack(int layer) const {
    return ExistingStack(instances, layer) != nullptr;
}

// The layer must not be negative, as the cast would make it a huge index; CreatePooledCopy has
// already refused such layers. The returned reference lasts only until the same Stacks is resized.
ObjectPool::Stack& LayeredObjectPool::StackFor(Stacks& stacks, int layer) {
    const auto index = static_cast<std::size_t>(layer);
    if (index >= stacks.size()) {
        stacks.resize(index + 1);
    }
    std::optional<Stack>& stack = stacks[index];
    if (!stack) {
        stack.emplace().reserve(static_cast<std::size_t>(std::max(0, initialSize)));
    }
    return *stack;
}

// Null for a negative layer, one past the end or one whose slot is still empty, so asking about a
// layer creates nothing.
ObjectPool::Stack* LayeredObjectPool::ExistingStack(Stacks& stacks, int layer) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= stacks.size() ||
        !stacks[static_cast<std::size_t>(layer)]) {
        return nullptr;
    }
    return &*stacks[static_cast<std::size_t>(layer)];
}

const ObjectPool::Stack* LayeredObjectPool::ExistingStack(const Stacks& stacks, int layer) {
    if (layer < 0 || static_cast<std::size_t>(layer) >= stacks.size() ||
        !stacks[static_cast<std::size_t>(layer)]) {
        return nullptr;
    }
    return &*stacks[static_cast<std::size_t>(layer)];
}

} // namespace Lumora::Core
