/*
 * Converts points, rotations and scales between an object's local space and the world, and moves
 * objects within the hierarchy. World values come from walking the parent chain: each level
 * scales, then turns, then shifts a point, and the inverse undoes these from the root down.
 * WorldPose and its cache replay the same arithmetic in the same order, so a change to one path
 * must be made in all of them. Re-parenting and sibling moves also keep the hierarchy version, the
 * scene's flags and the collider marks up to date.
 */
#include "engine/transform.h"

#include "engine/collider_index.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Lumora::Engine {

namespace {

// Quarter turns are exact, so a board rotated by 90 degrees keeps whole-number positions.
void CosSin(float degrees, float& c, float& s) {
    const float turns = degrees / 90.0f;
    // Infinity equals its own floor, so the finite test is what keeps it out of the integer cast
    // below.
    if (turns == std::floor(turns) && std::isfinite(turns)) {
        // The remainder of a negative number is negative in C++, hence the added 4: -90 degrees is
        // -1 turn, remainder -1, quarter 3, which gives cosine 0 and sine -1.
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

// The one place that turns a vector, so that every path that places a point rounds it the same way.
Vector3 Turn(Vector3 v, float c, float s) {
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    float c = 1.0f;
    float s = 0.0f;
    CosSin(degrees, c, s);
    return Turn(v, c, s);
}

// A scale of zero flattens an axis and cannot be undone; answering 0 keeps infinities and NaN out
// of local values.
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

// Scale, turn, shift, then the same in the parent. With scale 2, rotation 90 and position (5, 0),
// the local point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    const Vector3 inParent = Rotate(Vector3::Scale(localPoint, localScale_), localRotation_) + localPosition_;
    return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    // Undone from the root down. Most levels of a scene neither turn nor scale; a level that does not
    // is skipped past its subtraction, which changes no bit (x / 1 is x), so the answer is that of
    // undoing every level in full.
    constexpr std::size_t MaxDepth = 32;
    const Transform* chain[MaxDepth];
    std::size_t depth = 0;
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (depth == MaxDepth) {
            // The chain has more than MaxDepth levels: the parent undoes everything above, and
            // this level is undone last. Each such call shortens the chain by one until it fits
            // the array.
            return UndoLevel(parent_->InverseTransformPoint(worldPoint));
        }
        chain[depth++] = t;
    }
    Vector3 point = worldPoint;
    while (depth-- > 0) {
        const Transform& level = *chain[depth];
        if (level.plain_) {
            point = point - level.localPosition_;
        } else {
            point = level.UndoLevel(point);
        }
    }
    return point;
}

// The reverse of one TransformPoint level, in reverse order: (5, 2) less (5, 0) is (0, 2), turned
// by -90 is (2, 0), divided by 2 is (1, 0).
Vector3 Transform::UndoLevel(Vector3 inParent) const {
    const Vector3 unrotated = Rotate(inParent - localPosition_, -localRotation_);
    return {SafeDivide(unrotated.x, localScale_.x), SafeDivide(unrotated.y, localScale_.y),
            SafeDivide(unrotated.z, localScale_.z)};
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// The local position is measured in the parent's space, so this object's own rotation and scale
// play no part.
void Transform::SetPosition(Vector3 worldPosition) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

// A plain sum that is not wrapped to a full turn: 180 under 270 answers 450.
float Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    SetLocalRotation(parent_ != nullptr ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vector3 Transform::lossyScale() const {
    return parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

WorldPose Transform::worldPose() const {
    // The getters fold rotation and scale from the root down and position from here up; float sums and
    // products depend on their order, so the chain is replayed in the same orders to give the same bits.
    constexpr std::size_t MaxDepth = 32;
    const Transform* chain[MaxDepth];
    std::size_t depth = 0;
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (depth == MaxDepth) {
            return {position(), rotation(), lossyScale()};
        }
        chain[depth++] = t;
    }
    WorldPose pose;
    // The chain holds at least this transform, so depth - 1 is valid; it is the root's slot.
    const Transform& top = *chain[depth - 1];
    pose.rotation = top.localRotation_;
    pose.lossyScale = top.localScale_;
    for (std::size_t i = depth - 1; i-- > 0;) {
        pose.rotation = pose.rotation + chain[i]->localRotation_;
        pose.lossyScale = Vector3::Scale(pose.lossyScale, chain[i]->localScale_);
    }
    pose.position = localPosition_;
    // Starts at 1 because the local position is already in the parent's space; this transform's
    // own turn and scale do not move it.
    for (std::size_t i = 1; i < depth; ++i) {
        const Transform& up = *chain[i];
        pose.position =
            Rotate(Vector3::Scale(pose.position, up.localScale_), up.localRotation_) + up.localPosition_;
    }
    return pose;
}

WorldPoseCache::WorldPoseCache() {
    static std::atomic<std::uint64_t> serials{0};
    // Atomic because the counter is shared by all threads. The first cache gets 1.
    serial_ = ++serials;
}

WorldPoseCache::Level WorldPoseCache::LevelOf(const Transform& transform) {
    Level level{transform.localPosition_, transform.localScale_, 1.0f, 0.0f,
                transform.localRotation_ != 0.0f};
    if (level.turned) {
        CosSin(transform.localRotation_, level.cosine, level.sine);
    }
    return level;
}

// Stores the turn and scale of the anchor and of each level above it, nearest first. On a chain of
// more than MaxDepth levels it stops early with tooDeep_ set, and Of() then uses worldPose(). The
// anchor is recorded even so, which spares later transforms below it another attempt.
void WorldPoseCache::Prepare(const Transform& anchor) {
    anchor_ = &anchor;
    depth_ = 0;
    tooDeep_ = false;
    for (const Transform* t = &anchor; t != nullptr; t = t->parent_) {
        if (depth_ == MaxDepth) {
            tooDeep_ = true;
            return;
        }
        levels_[depth_++] = LevelOf(*t);
    }
    const WorldPose pose = anchor.worldPose();
    anchorRotation_ = pose.rotation;
    anchorScale_ = pose.lossyScale;
}

// Collects the levels up to the anchor, choosing a new anchor if the walk misses it, then folds
// rotation and scale downwards and position upwards. For a visual under a tile under a board, the
// board becomes the anchor and only the tile is replayed; a visual under another tile of that
// board reuses the anchor.
WorldPose WorldPoseCache::Of(const Transform& transform) {
    const Transform* parent = transform.parent_;
    if (parent == nullptr) {
        return {transform.localPosition_, transform.localRotation_, transform.localScale_};
    }
    // The levels between the transform and the shared ancestor, nearest first.
    const Transform* below[MaxBelow];
    std::size_t count = 0;
    const Transform* at = parent;
    while (at != nullptr && at != anchor_ && count < MaxBelow) {
        below[count++] = at;
        at = at->parent_;
    }
    // The null test matters on first use: a walk that runs past the root ends at null, which would
    // otherwise match the unset anchor.
    if (at != anchor_ || anchor_ == nullptr) {
        // Siblings usually hang from objects of their own (a tile and its visual) under one board.
        Prepare(parent->parent_ != nullptr ? *parent->parent_ : *parent);
        count = 0;
        // When the parent is itself a root it becomes the anchor, and no level lies between.
        if (anchor_ != parent) {
            below[count++] = parent;
        }
    }
    if (tooDeep_) {
        return transform.worldPose();
    }
    // rotation() and lossyScale() fold from the root down, so the ancestor's results are the prefix.
    WorldPose pose;
    pose.rotation = anchorRotation_;
    pose.lossyScale = anchorScale_;
    for (std::size_t i = count; i-- > 0;) {
        pose.rotation = pose.rotation + below[i]->localRotation_;
        pose.lossyScale = Vector3::Scale(pose.lossyScale, below[i]->localScale_);
    }
    pose.rotation = pose.rotation + transform.localRotation_;
    pose.lossyScale = Vector3::Scale(pose.lossyScale, transform.localScale_);

    Vector3 position = transform.localPosition_;
    for (std::size_t i = 0; i < count; ++i) {
        const Transform& up = *below[i];
        position = Rotate(Vector3::Scale(position, up.localScale_), up.localRotation_) + up.localPosition_;
    }
    // The point is now in the anchor's own space, and levels_ starts with the anchor. Leaving out
    // the turn of an unturned level matches Rotate(), which returns early at zero degrees.
    for (std::size_t i = 0; i < depth_; ++i) {
        const Level& level = levels_[i];
        position = Vector3::Scale(position, level.localScale);
        if (level.turned) {
            position = Turn(position, level.cosine, level.sine);
        }
        position = position + level.localPosition;
    }
    pose.position = position;
    return pose;
}

// Compares with the stored position, so it must run before localPosition_ is overwritten. A change
// of z alone does not count.
void Transform::NoteRectPlaced(Vector3 value) const {
    if (!RectTransform::SameBits(localPosition_.xy(), value.xy())) {
        ++RectTransform::layoutVersion_;
    }
}

// Checks the move first, so a refused one changes nothing, then hands over ownership, updates
// flags and scene, restores the world pose if asked, and announces an active change last.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = *gameObject_;
    if (newParent == parent_) {
        return;
    }
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        throw std::invalid_argument(fmt::format("cannot put '{}' under '{}', which is itself or below it",
                                                self.name, newParent->gameObject_->name));
    }
    // Read while the old chain is still in place, since the getters walk it.
    const Vector3 worldPosition = position();
    const float worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = self.activeInHierarchy();

    ++hierarchyVersion_;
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
        // A world scale of 2 under a parent scale of 4 gives 0.5 locally. The field is written
        // without its setter, so NotePlain() has to follow or InverseTransformPoint could skip a
        // level that scales.
        localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
        NotePlain();
    }
    // The boxes below now hang from another chain, whether or not their local values changed.
    if (holdsColliders_) {
        // The new parents may not have held a collider before; without their flags, moving one of
        // them would not reach the boxes here.
        NoteCollidersBelow();
        Moved();
    }
    // Comes last so that components hear of the change with the new parent and pose in place.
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

// The index is the final position: moving A to 2 in A, B, C, D leaves B, C, D after the erase and
// B, C, A, D after the insert.
void Transform::SetSiblingIndex(std::size_t index) {
    auto& siblings = gameObject_->Siblings();
    const std::size_t current = gameObject_->siblingIndex_;
    // Does nothing unless the list really holds this object at its recorded index. That also
    // proves the list is not empty, so size() - 1 below cannot wrap.
    if (current >= siblings.size() || siblings[current].get() != gameObject_) {
        return;
    }
    index = std::min(index, siblings.size() - 1);
    if (index == current) {
        return;
    }
    ++hierarchyVersion_;
    std::unique_ptr<GameObject> owned = std::move(siblings[current]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    // Siblings before the lower of the two positions keep their numbers.
    GameObject::Renumber(siblings, std::min(index, current));
    if (Scene* scene = gameObject_->scene_) {
        scene->liveSorted_ = false;
    }
}

void Transform::SetAsLastSibling() {
    // One past the end, which SetSiblingIndex clamps to the last position.
    SetSiblingIndex(gameObject_->Siblings().size());
}

void Transform::NoteCollidersBelow() {
    holdsColliders_ = true;
    // A set flag is set all the way up, so the walk stops at the first one.
    for (Transform* t = parent_; t != nullptr && !t->holdsColliders_; t = t->parent_) {
        t->holdsColliders_ = true;
    }
}

// Marks the boxes on this object, then goes down only into children that hold colliders and are
// not yet marked in this epoch. Stamping the epoch is what lets Moved() skip the walk until
// pickEpoch_ goes up.
void Transform::MarkCollidersMoved() {
    markedEpoch_ = pickEpoch_;
    for (Collider2D* collider = colliders_; collider != nullptr;
         collider = ColliderIndex::NextOnObject(*collider)) {
        ColliderIndex::Moved(*collider);
    }
    for (const auto& child : gameObject_->children_) {
        Transform& below = child->transform_;
        if (below.holdsColliders_ && below.markedEpoch_ != pickEpoch_) {
            below.MarkCollidersMoved();
        }
    }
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
