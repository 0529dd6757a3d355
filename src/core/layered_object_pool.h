#pragma once

#include "core/object_pool.h"
#include "core/pooled_layered_object.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace Lumora::Core {

// A pool of copies of one template per layer, for tiles and elements that show how many hits they have
// left: entry k of layerTemplates shows layer k + 1, and layers 0 and 1 both use the first entry.
// Initialize makes copies for layers 0 up to the number of templates minus 1; the top layer gets its
// copies on demand. It uses neither the inherited template nor the inherited stacks.
class LayeredObjectPool : public ObjectPool {
public:
    std::vector<Engine::ObjectTemplate> layerTemplates;

    void Initialize() override;
    // Null, with an error naming the layer, for a layer that no template covers.
    GameObject* GetObject(int layer = 0) override;
    // The copy is kept on the stack of the layer it was made for, whatever layer the caller names: the
    // rules give blocks and elements back with layer 0, and a copy on another layer's stack would be
    // lent out showing the wrong number of layers (or, on layer 0, never lent again).
    void ReturnObject(GameObject* object, int layer = 0) override;
    void Reset() override;
    void PreloadObject(int layer = 0) override;
    void ReturnPreloadedObjects() override;

    // A new inactive copy for `layer`, or null with the missing-template error.
    GameObject* CreateInstance(int layer);
    // Makes copies for `layer` until the pool has made `copies` of that layer in all; the top layer may
    // be reserved too, so that a level that shows it lends copies made before play.
    void Reserve(int layer, int copies);
    // Copies made for one layer since the pool was created.
    int CreatedCopies(int layer) const;
    using ObjectPool::CreatedCopies;

    int LayerCount() const { return static_cast<int>(layerTemplates.size()); }
    std::size_t StoredCount() const override;
    std::size_t PreloadedCount() const override;
    // Copies ready to lend for one layer; 0 for a layer that has no stack yet.
    std::size_t StoredCount(int layer) const;
    // Whether a stack exists for the layer (it is created with the first copy kept for that layer).
    bool HasStack(int layer) const;

protected:
    void Awake() override;

private:
    using Stacks = std::vector<std::optional<Stack>>;

    PooledLayeredObject* CreatePooledCopy(int layer);
    // The stack of a layer, created (with room for initialSize) when missing.
    Stack& StackFor(Stacks& stacks, int layer);
    static Stack* ExistingStack(Stacks& stacks, int layer);
    static const Stack* ExistingStack(const Stacks& stacks, int layer);

    // Indexed by layer: a handful of layers is simpler and cheaper in a small vector than in a map.
    Stacks instances;
    Stacks preloadedInstances;
    std::vector<int> createdPerLayer_;
};

} // namespace Lumora::Core
