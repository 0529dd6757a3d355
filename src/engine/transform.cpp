#include "engine/transform.h"

#include "engine/game_object.h"
#include "engine/scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Lumora::Engine {

namespace {

// Quarter turns are exact, so a board rotated by 90 degrees keeps whole-number positions.
void CosSin(float degrees, float& c, float& s) {
    const float turns = degrees / 90.0f;
    if (turns == std::floor(turns) && std::isfinite(turns)) {
        const long quarter = ((static_cast<long>(turns) % 4) + 4) % 4;
        constexpr float Cos[] = {1.0f, 0.0f, -1.0f, 0.0f};
        constexpr float Sin[] = {0.0f, 1.0f, 0.0f, -1.0f};
        c = Cos[quarter];
        s = Sin[quarter];
        return;
    }
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    c = static_cast<float>(std::cos(radians));
    s = static_cast<float>(std::sin(radians));
}

Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    float c = 1.0f;
    float s = 0.0f;
    CosSin(degrees, c, s);
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

} // namespace

Transform& Transform::root() {
    Transform* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    return *top;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    const Vector3 inParent = Rotate(Vector3::Scale(localPoint, localScale), localRotation) + localPosition;
    return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    const Vector3 unrotated = Rotate(inParent - localPosition, -localRotation);
    return {SafeDivide(unrotated.x, localScale.x), SafeDivide(unrotated.y, localScale.y),
            SafeDivide(unrotated.z, localScale.z)};
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
    localPosition = parent_ != nullptr ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

float Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() + localRotation : localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation = parent_ != nullptr ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vector3 Transform::lossyScale() const {
    return parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale) : localScale;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = *gameObject_;
    if (newParent == parent_) {
        return;
    }
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        throw std::invalid_argument(fmt::format("cannot put '{}' under '{}', which is itself or below it",
                                                self.name, newParent->gameObject_->name));
    }
    const Vector3 worldPosition = position();
    const float worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = self.activeInHierarchy();

    std::unique_ptr<GameObject> owned = self.DetachFromOwner();
    Scene* scene = self.scene_;
    if (newParent != nullptr) {
        GameObject& parentObject = *newParent->gameObject_;
        parent_ = newParent;
        scene = parentObject.scene_;
        GameObject::AppendTo(parentObject.children_, std::move(owned));
    } else {
        GameObject::AppendTo(scene->roots_, std::move(owned));
    }
    self.RefreshHierarchyFlags();
    // After the flags: the move to the new scene's candidate list asks whether the object is active.
    if (scene != self.scene_) {
        self.SetSceneRecursive(scene);
    }
    if (scene != nullptr) {
        scene->liveSorted_ = false;
        if (self.IsDestroyed()) {
            scene->sweepNeeded_ = true;
        }
    }

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vector3::One();
        localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                      SafeDivide(worldScale.z, parentScale.z)};
    }
    if (wasActive != self.activeInHierarchy()) {
        self.PropagateActiveChange();
    }
}

std::size_t Transform::childCount() const {
    return gameObject_->children_.size();
}

Transform& Transform::GetChild(std::size_t index) const {
    const auto& children = gameObject_->children_;
    if (index >= children.size()) {
        throw std::out_of_range(
            fmt::format("'{}' has {} children, no child {}", gameObject_->name, children.size(), index));
    }
    return children[index]->transform_;
}

std::size_t Transform::GetSiblingIndex() const {
    return gameObject_->siblingIndex_;
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto& siblings = gameObject_->Siblings();
    const std::size_t current = gameObject_->siblingIndex_;
    if (current >= siblings.size() || siblings[current].get() != gameObject_) {
        return;
    }
    index = std::min(index, siblings.size() - 1);
    if (index == current) {
        return;
    }
    std::unique_ptr<GameObject> owned = std::move(siblings[current]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    GameObject::Renumber(siblings, std::min(index, current));
    if (Scene* scene = gameObject_->scene_) {
        scene->liveSorted_ = false;
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(gameObject_->Siblings().size());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = gameObject_->Find(path);
    return found != nullptr ? &found->transform() : nullptr;
}

} // namespace Lumora::Engine
