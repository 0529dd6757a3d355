/*
 * Maintains a tree of named objects, where each list of siblings owns its objects and the
 * transform's parent pointer leads back up. Whether an object is active or destroyed in the
 * hierarchy is cached in it and recomputed downwards when its own state changes, so reading it
 * needs no walk up the tree. On an activity change, components are refreshed only after the flags
 * of the whole subtree are settled. Destroying an object only marks it and tells its scene that a
 * sweep is needed.
 */
#include "engine/game_object.h"

#include "engine/runtime.h"
#include "engine/scene.h"

#include <stdexcept>
#include <utility>

namespace Lumora::Engine {

namespace detail {

GameObject*& ConstructingOwner() {
    // Per thread: two runs may build objects at once.
    thread_local GameObject* owner = nullptr;
    return owner;
}

} // namespace detail

GameObject::GameObject(std::string objectName, Scene* scene)
    : name(std::move(objectName)), transform_(*this), scene_(scene),
      refTable_(&Runtime::Get("GameObject").objects()), refSlot_(refTable_->Register(this)) {}

GameObject::~GameObject() {
    // Leaves first, then own components: a component may still look at its children while it dies.
    children_.clear();
    components_.clear();
    // Last, so the object is still registered while its children and components die.
    refTable_->Unregister(refSlot_);
}

GameObject* GameObject::parent() const {
    return transform_.parent_ != nullptr ? transform_.parent_->gameObject_ : nullptr;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) {
        return;
    }
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = value;
    RefreshHierarchyFlags();
    // Under an inactive parent the effective state stays false whatever activeSelf_ becomes, so no
    // component is refreshed.
    if (wasActive != activeInHierarchy_) {
        PropagateActiveChange();
    }
}

void GameObject::RefreshHierarchyFlags() {
    const GameObject* up = parent();
    const bool active = activeSelf_ && (up == nullptr || up->activeInHierarchy_);
    const bool destroyed = destroyPending_ || (up != nullptr && up->destroyedInHierarchy_);
    // Children take only these two flags from here, so when neither moved the walk can stop.
    if (active == activeInHierarchy_ && destroyed == destroyedInHierarchy_) {
        return;
    }
    activeInHierarchy_ = active;
    destroyedInHierarchy_ = destroyed;
    for (const auto& child : children_) {
        child->RefreshHierarchyFlags();
    }
}

void GameObject::PropagateActiveChange() {
    // Index loops: hooks may add components or children, or move them away, while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->RefreshState();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject& child = *children_[i];
        // A child switched off itself was inactive before and stays so, with everything below it.
        if (child.activeSelf_) {
            child.PropagateActiveChange();
        }
    }
}

GameObject& GameObject::CreateChild(std::string childName) {
    std::unique_ptr<GameObject> child(new GameObject(std::move(childName), scene_));
    child->transform_.parent_ = &transform_;
    child->activeInHierarchy_ = activeInHierarchy_;
    child->destroyedInHierarchy_ = destroyedInHierarchy_;
    AppendTo(children_, std::move(child));
    return *children_.back();
}

// Walks one name per step, taking the first child that matches: "Body/Arm" finds Body among the
// children, then Arm among Body's. An empty path and a missing name both give null; one trailing
// slash makes no difference.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name == part) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    component->index_ = static_cast<std::uint32_t>(components_.size());
    components_.push_back(std::move(component));
    lookupType_ = nullptr;
    Component& attached = *components_.back();
    // Runs once the component is in the list with its index set. Growth of the list during this
    // call would move only the owning pointers, so the reference stays good.
    attached.RefreshState();
    return attached;
}

void GameObject::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyPending_) {
        return;
    }
    // Set before the refresh, which reads it and passes the destroyed state to all descendants.
    object->destroyPending_ = true;
    object->RefreshHierarchyFlags();
    if (object->scene_ != nullptr) {
        object->scene_->sweepNeeded_ = true;
        object->scene_->WalkChanged();
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    for (const auto& component : components_) {
        component->Delist();
    }
    // Components are delisted while scene_ still names the old scene and enlisted only once it
    // names the new one.
    Scene* from = std::exchange(scene_, scene);
    for (const auto& component : components_) {
        component->Enlist();
        component->SceneChanged(from);
    }
    for (const auto& child : children_) {
        child->SetSceneRecursive(scene);
    }
}

void GameObject::AppendTo(std::vector<std::unique_ptr<GameObject>>& siblings,
                          std::unique_ptr<GameObject> object) {
    object->siblingIndex_ = static_cast<std::uint32_t>(siblings.size());
    siblings.push_back(std::move(object));
}

void GameObject::Renumber(std::vector<std::unique_ptr<GameObject>>& siblings, std::size_t from) {
    for (std::size_t i = from; i < siblings.size(); ++i) {
        siblings[i]->siblingIndex_ = static_cast<std::uint32_t>(i);
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() {
    GameObject* owner = parent();
    return owner != nullptr ? owner->children_ : scene_->roots_;
}

// Hands ownership to the caller and closes the gap: taking index 1 out of four makes the old 2 and
// 3 into 1 and 2. The object leaves with no parent, but its scene and cached flags are unchanged.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& siblings = Siblings();
    const std::size_t index = siblingIndex_;
    // Checks the stored index against the list, so a stale one throws instead of removing a
    // sibling.
    if (index < siblings.size() && siblings[index].get() == this) {
        std::unique_ptr<GameObject> owned = std::move(siblings[index]);
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(index));
        Renumber(siblings, index);
        transform_.parent_ = nullptr;
        return owned;
    }
    throw std::logic_error("GameObject '" + name + "' is missing from its owner's list");
}

} // namespace Lumora::Engine
