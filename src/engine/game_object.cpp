#include "engine/game_object.h"

#include "engine/scene.h"

#include <stdexcept>

namespace Lumora::Engine {

namespace detail {

GameObject*& ConstructingOwner() {
    static GameObject* owner = nullptr;
    return owner;
}

} // namespace detail

GameObject::GameObject(std::string objectName, Scene* scene)
    : name(std::move(objectName)), transform_(*this), scene_(scene), refSlot_(detail::RegisterObject(this)) {}

GameObject::~GameObject() {
    // Leaves first, then own components: a component may still look at its children while it dies.
    children_.clear();
    components_.clear();
    detail::UnregisterObject(refSlot_);
}

GameObject* GameObject::parent() const {
    return transform_.parent_ != nullptr ? transform_.parent_->gameObject_ : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent()) {
        if (!object->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) {
        return;
    }
    const bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    if (wasActive != activeInHierarchy()) {
        PropagateActiveChange();
    }
}

void GameObject::PropagateActiveChange() {
    // Index loops: hooks may add components or children, or move them away, while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->RefreshState();
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject& child = *children_[i];
        if (child.activeSelf_) {
            child.PropagateActiveChange();
        }
    }
}

GameObject& GameObject::CreateChild(std::string childName) {
    std::unique_ptr<GameObject> child(new GameObject(std::move(childName), scene_));
    child->transform_.parent_ = &transform_;
    children_.push_back(std::move(child));
    return *children_.back();
}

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
    components_.push_back(std::move(component));
    Component& attached = *components_.back();
    attached.RefreshState();
    return attached;
}

void GameObject::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyPending_) {
        return;
    }
    object->destroyPending_ = true;
    if (object->scene_ != nullptr) {
        object->scene_->sweepNeeded_ = true;
    }
}

bool GameObject::IsDestroyed() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent()) {
        if (object->destroyPending_) {
            return true;
        }
    }
    return false;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_) {
        child->SetSceneRecursive(scene);
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() {
    GameObject* owner = parent();
    return owner != nullptr ? owner->children_ : scene_->roots_;
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& siblings = Siblings();
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            siblings.erase(it);
            transform_.parent_ = nullptr;
            return owned;
        }
    }
    throw std::logic_error("GameObject '" + name + "' is missing from its owner's list");
}

} // namespace Lumora::Engine
