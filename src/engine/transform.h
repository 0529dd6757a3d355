#pragma once

#include "engine/math.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Lumora::Engine {

class Collider2D;
class GameObject;

// World position, rotation and lossy scale of one transform, each equal to what its own getter answers.
struct WorldPose {
    Vector3 position;
    float rotation = 0.0f;
    Vector3 lossyScale;
};

class Transform;

// Answers worldPose() for many transforms while none of them changes, sharing the work among cousins:
// the chain above a shared ancestor (its world rotation and scale, and the turn of every level) is
// worked out once, and each transform only replays the few levels below it. The answers are bit for bit
// those of worldPose().
class WorldPoseCache {
public:
    WorldPoseCache();
    WorldPose Of(const Transform& transform);
    // Differs for every cache made, so that a caller may keep its own results for the cache's lifetime.
    std::uint64_t serial() const { return serial_; }

private:
    static constexpr std::size_t MaxDepth = 16;
    static constexpr std::size_t MaxBelow = 8;
    struct Level {
        Vector3 localPosition;
        Vector3 localScale;
        float cosine;
        float sine;
        bool turned;
    };
    static Level LevelOf(const Transform& transform);
    void Prepare(const Transform& anchor);

    std::uint64_t serial_;
    const Transform* anchor_ = nullptr; // the shared ancestor; levels_ run from it up to the root
    bool tooDeep_ = false;
    float anchorRotation_ = 0.0f;
    Vector3 anchorScale_;
    std::size_t depth_ = 0;
    Level levels_[MaxDepth];
};

// Position, scale and rotation of an object relative to its parent, plus the parent chain.
// Every GameObject owns exactly one Transform; the hierarchy itself (who owns whom) lives in
// GameObject, the Transform only answers geometric questions and re-parents. World values are
// computed from the chain on demand rather than cached. The local values are written only through
// the setters, so that the scene's index of pickable boxes hears of every move below a collider.
class Transform {
public:
    Vector3 localPosition() const { return localPosition_; }
    Vector3 localScale() const { return localScale_; }
    float localRotation() const { return localRotation_; } // degrees about z, counter-clockwise
    void SetLocalPosition(Vector3 value) {
        if (carriesRect_) {
            NoteRectPlaced(value);
        }
        localPosition_ = value;
        Moved();
    }
    void SetLocalScale(Vector3 value) {
        localScale_ = value;
        NotePlain();
        Moved();
    }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        NotePlain();
        Moved();
    }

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
    // All three from one walk up the chain, for callers that need them together on a hot path.
    WorldPose worldPose() const;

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

    // Goes up on every re-parenting and sibling move anywhere on the calling thread (runs keep to their
    // thread), so that a cache of a hierarchy's shape can tell that it is still current by comparing one
    // number.
    static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }

private:
    friend class GameObject;
    friend class WorldPoseCache;
    friend class ColliderIndex;
    friend class RectTransform;
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}

    // Tells the index of every collider registered on this object or below that its world box may have
    // changed. A transform moved many times between two picks (a tile under a tween) pays for the walk
    // only on its first move.
    void Moved() {
        if (holdsColliders_ && markedEpoch_ != pickEpoch_) {
            MarkCollidersMoved();
        }
    }
    void MarkCollidersMoved();
    // Takes a point in the parent's space into this transform's: this level of InverseTransformPoint.
    Vector3 UndoLevel(Vector3 inParent) const;
    // The layout reads a rectangle's local x and y, so a change of them is a change of its inputs.
    void NoteRectPlaced(Vector3 value) const;
    // Sets holdsColliders_ on this transform and up its chain.
    void NoteCollidersBelow();
    void NotePlain() { plain_ = localRotation_ == 0.0f && localScale_ == Vector3::One(); }

    Vector3 localPosition_;
    Vector3 localScale_ = Vector3::One();
    float localRotation_ = 0.0f;
    // Neither turned nor scaled: undoing this level of InverseTransformPoint is a subtraction.
    bool plain_ = true;
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    // Registered colliders on this object, linked through the colliders themselves.
    Collider2D* colliders_ = nullptr;
    // Some collider on this object or below has been registered (it may be gone since): set up the chain
    // on registration and on re-parenting, never cleared, so that a transform with nothing pickable
    // below pays one test per move. Whenever it is set on a transform, it is set on its parent too.
    bool holdsColliders_ = false;
    // The object carries (or carried) a RectTransform: set when one is made, never cleared, so that an
    // ordinary transform pays one test per move.
    bool carriesRect_ = false;
    std::uint64_t markedEpoch_ = 0; // pickEpoch_ when MarkCollidersMoved last ran here
    static inline thread_local std::uint64_t hierarchyVersion_ = 0;
    // Goes up each time some scene's index of pickable boxes has brought every box it marked as moved up
    // to date, so that a transform can tell with one comparison whether the boxes below it are still
    // marked from an earlier move.
    static inline thread_local std::uint64_t pickEpoch_ = 1;
};

} // namespace Lumora::Engine
