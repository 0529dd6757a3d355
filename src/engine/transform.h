#pragma once

#include "engine/math.h"

#include <cstddef>
#include <string_view>

namespace Lumora::Engine {

class GameObject;

// Position, scale and rotation of an object relative to its parent, plus the parent chain.
// Every GameObject owns exactly one Transform; the hierarchy itself (who owns whom) lives in
// GameObject, the Transform only answers geometric questions and re-parents. World values are
// computed from the chain on demand rather than cached, so writing a local field is always safe.
class Transform {
public:
    Vector3 localPosition;
    Vector3 localScale = Vector3::One();
    float localRotation = 0.0f; // degrees about z, counter-clockwise

    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform* parent() const { return parent_; }
    Transform& root();

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    float rotation() const; // world degrees about z
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const; // exact unless a rotated parent is scaled unevenly

    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;

    // Moves the object under `newParent` (nullptr: a root of the object's scene), transferring
    // ownership. With worldPositionStays the object keeps its world position, rotation and scale.
    // Throws std::invalid_argument when `newParent` is the object itself or one of its descendants.
    // Components see OnEnable/OnDisable when the move changes whether the object is active.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    std::size_t childCount() const;
    Transform& GetChild(std::size_t index) const; // throws std::out_of_range
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index); // clamped to the last position
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const; // true for itself as well

    // Child by name, or a '/'-separated path of names below this transform; nullptr if none.
    Transform* Find(std::string_view path) const;

private:
    friend class GameObject;
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
};

} // namespace Lumora::Engine
