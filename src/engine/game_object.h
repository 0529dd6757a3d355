#pragma once

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/object_table.h"
#include "engine/transform.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Lumora::Engine {

class Scene;

// A node of a scene: name, tag, active flag, one Transform and a list of components.
// Ownership: a parent owns its children, a Scene owns its roots; everyone else holds plain pointers
// (or an ObjectRef when it may outlive the object). Identity is the address. Objects are created by
// Scene::CreateObject or CreateChild and freed only by the end-of-frame sweep after Destroy, or with
// their scene.
class GameObject {
public:
    std::string name;
    std::string tag;

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const;
    ObjectRef Ref() const { return ObjectRef(this); }
    bool CompareTag(std::string_view value) const { return tag == value; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // The child is active, at the end of the children, at local origin.
    GameObject& CreateChild(std::string childName);

    // Direct child by name, or a '/'-separated path of names; nullptr if none.
    GameObject* Find(std::string_view path) const;

    template <std::derived_from<Component> T, typename... Args> T& AddComponent(Args&&... args);

    // First component that is a T (exact type or derived), in the order they were added.
    template <typename T> T* GetComponent() const;
    // Self first, then children depth-first in sibling order. Inactive objects are skipped unless
    // includeInactive; disabled components are found either way.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Self first, then each ancestor.
    template <typename T> T* GetComponentInParent() const;

    std::size_t componentCount() const { return components_.size(); }
    Component& GetComponentAt(std::size_t index) const { return *components_.at(index); }

    // Marks the object (and so its subtree) for destruction at the end of the frame: nothing is freed
    // while a walk may hold it. From the mark on, its components get no more Start/Update/LateUpdate.
    // nullptr and repeated calls are no-ops.
    static void Destroy(GameObject* object);
    // True from Destroy on, for the object and everything below it.
    bool IsDestroyed() const { return destroyedInHierarchy_; }

    // Counts each time whoever recycles the object (a pool) hands it out or takes it back, so that a
    // handle kept from one use tells, with one comparison, that the object has moved on to another.
    // Objects nobody recycles stay at 0.
    std::uint32_t reuseGeneration() const { return reuseGeneration_; }
    void MarkReused() { ++reuseGeneration_; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class ObjectRef;
    friend struct ComponentDriver;

    GameObject(std::string objectName, Scene* scene);

    Component& Attach(std::unique_ptr<Component> component);
    void PropagateActiveChange();
    // Recomputes the cached hierarchy flags from the parent's, down the subtree as far as they change.
    // Runs no hooks, so that every hook a change triggers already sees the final flags.
    void RefreshHierarchyFlags();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> DetachFromOwner();
    std::vector<std::unique_ptr<GameObject>>& Siblings(); // the parent's children or the scene's roots
    // Appends to the parent's children or the scene's roots, keeping sibling indices in step.
    static void AppendTo(std::vector<std::unique_ptr<GameObject>>& siblings,
                         std::unique_ptr<GameObject> object);
    static void Renumber(std::vector<std::unique_ptr<GameObject>>& siblings, std::size_t from);

    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    template <typename T> T* FindInChildren(bool includeInactive) const;

    Transform transform_;
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    ObjectTable* refTable_; // the run's, where this object's reference slot is
    std::uint32_t refSlot_;
    // The last GetComponent question and its answer; forgotten whenever a component is attached.
    mutable const std::type_info* lookupType_ = nullptr;
    std::uint32_t reuseGeneration_ = 0;
    mutable void* lookupResult_ = nullptr;
    std::uint32_t siblingIndex_ = 0; // position among the parent's children or the scene's roots
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    // Cached so that the frame loop asks in constant time; kept by SetActive, Destroy and re-parenting.
    bool activeInHierarchy_ = true;
    bool destroyedInHierarchy_ = false;
};

namespace detail {
// Set while AddComponent constructs a component, so that Component() can attach itself.
GameObject*& ConstructingOwner();

// The last dynamic types met by one cast, a few per target type and thread.
struct CastMemo {
    const std::type_info* types[16] = {};
    std::size_t next = 0;

    bool Holds(const std::type_info* type) const {
        for (const std::type_info* known : types) {
            if (known == type) {
                return true;
            }
        }
        return false;
    }
    void Add(const std::type_info* type) {
        types[next] = type;
        next = (next + 1) % std::size(types);
    }
};

// dynamic_cast<T*> answers the same for every component of one dynamic type, so the last types seen to
// be a T and not to be one are kept (per T and thread) and skip the cast: a walk over thousands of
// sprites, animators and colliders looking for pools pays for each type once. A type not kept is
// simply cast again.
template <typename T> T* CastComponent(Component* component) {
    thread_local CastMemo misses;
    const std::type_info* type = &typeid(*component);
    if (misses.Holds(type)) {
        return nullptr;
    }
    // A plain downcast is right for a type known to be a T, where the language allows one.
    constexpr bool Downcasts = requires(Component * base) {
        static_cast<T*>(base);
    };
    if constexpr (Downcasts) {
        thread_local CastMemo hits;
        if (hits.Holds(type)) {
            return static_cast<T*>(component);
        }
        T* match = dynamic_cast<T*>(component);
        (match != nullptr ? hits : misses).Add(type);
        return match;
    } else {
        T* match = dynamic_cast<T*>(component);
        if (match == nullptr) {
            misses.Add(type);
        }
        return match;
    }
}
} // namespace detail

// dynamic_cast<T*>(component), with the look-up's memory of the types that are and are not a T.
template <typename T> T* ComponentAs(Component* component) {
    return detail::CastComponent<T>(component);
}

template <std::derived_from<Component> T, typename... Args> T& GameObject::AddComponent(Args&&... args) {
    GameObject*& owner = detail::ConstructingOwner();
    GameObject* previous = std::exchange(owner, this);
    std::unique_ptr<T> component;
    try {
        component = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        owner = previous;
        throw;
    }
    owner = previous;
    T& result = *component;
    Attach(std::move(component));
    return result;
}

template <typename T> T* GameObject::GetComponent() const {
    // Hot callers ask one object for the same type again and again (a board asks its tiles for their
    // Tile): the last answer is kept, so only the first question pays for the casts.
    if (lookupType_ == &typeid(T)) {
        return static_cast<T*>(lookupResult_);
    }
    T* found = nullptr;
    for (const auto& component : components_) {
        if (auto* match = detail::CastComponent<T>(component.get())) {
            found = match;
            break;
        }
    }
    lookupType_ = &typeid(T);
    lookupResult_ = const_cast<std::remove_const_t<T>*>(found);
    return found;
}

// The recursive helpers assume this object already qualifies; children check their own flag.
template <typename T> T* GameObject::FindInChildren(bool includeInactive) const {
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children_) {
        if (includeInactive || child->activeSelf_) {
            if (T* found = child->FindInChildren<T>(includeInactive)) {
                return found;
            }
        }
    }
    return nullptr;
}

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return includeInactive || activeInHierarchy() ? FindInChildren<T>(includeInactive) : nullptr;
}

template <typename T> void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& component : components_) {
        if (auto* match = detail::CastComponent<T>(component.get())) {
            out.push_back(match);
        }
    }
    for (const auto& child : children_) {
        if (includeInactive || child->activeSelf_) {
            child->CollectInChildren<T>(out, includeInactive);
        }
    }
}

template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    if (includeInactive || activeInHierarchy()) {
        CollectInChildren<T>(out, includeInactive);
    }
}

template <typename T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent()) {
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace Lumora::Engine
