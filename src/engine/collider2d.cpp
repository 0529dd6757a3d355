#include "engine/collider2d.h"

#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace Lumora::Engine {

Collider2D::Collider2D() : creationSerial_(Runtime::Get("Collider2D").NextCreationSerial()) {}

Collider2D::~Collider2D() {
    Physics2D::Unregister(*this);
}

void Collider2D::OnEnable() {
    Physics2D::Register(*this);
}

void Collider2D::OnDisable() {
    Physics2D::Unregister(*this);
}

void Collider2D::SetOffset(Vector2 value) {
    offset_ = value;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    ColliderIndex::Moved(*this);
}

bool Collider2D::WorldBounds(Bounds2D& /*bounds*/) const {
    return false;
}

bool Collider2D::PlaceBounds(Bounds2D& bounds, WorldPoseCache& /*poses*/) {
    return WorldBounds(bounds);
}

bool Collider2D::OverlapPointAsPlaced(Vector2 worldPoint) const {
    return OverlapPoint(worldPoint);
}

void BoxCollider2D::SetSize(Vector2 value) {
    size_ = value;
    ShapeChanged();
}

bool BoxCollider2D::WorldBounds(Bounds2D& bounds) const {
    return BoundsOf(WorldFrame(transform().worldPose()), bounds);
}

bool BoxCollider2D::PlaceBounds(Bounds2D& bounds, WorldPoseCache& poses) {
    placed_ = WorldFrame(poses.Of(transform()));
    return BoundsOf(placed_, bounds);
}

bool BoxCollider2D::OverlapPointAsPlaced(Vector2 worldPoint) const {
    return Contains(placed_, worldPoint);
}

[[gnu::always_inline]] inline bool BoxCollider2D::BoundsOf(const Frame& frame, Bounds2D& bounds) {
    // Times zero, a finite value gives zero and any other NaN, which one comparison catches for all six.
    const float finite = frame.center.x * 0.0f + frame.center.y * 0.0f + frame.half.x * 0.0f +
                         frame.half.y * 0.0f + frame.cosine * 0.0f + frame.sine * 0.0f;
    if (finite != 0.0f) {
        return false;
    }
    // Contains turns the point's offset from the centre with these very cosine and sine and compares it
    // with the halves, rounding a few times on the way (each time by a few parts in 10^8 of the box's
    // reach): the box they bound, widened by a hundred times that and more than the rounding of the
    // bounds themselves to floats, holds every point it accepts.
    const double hx = frame.half.x;
    const double hy = frame.half.y;
    double reachX = hx;
    double reachY = hy;
    if (frame.sine != 0.0f || frame.cosine != 1.0f) {
        const double c = std::abs(static_cast<double>(frame.cosine));
        const double s = std::abs(static_cast<double>(frame.sine));
        const double length = c * c + s * s;
        reachX = (c * hx + s * hy) / length;
        reachY = (s * hx + c * hy) / length;
    }
    const double cx = frame.center.x;
    const double cy = frame.center.y;
    const double margin = 1e-5 * (hx + hy) + 1e-6 * (std::abs(cx) + std::abs(cy)) + 1e-30;
    bounds = {static_cast<float>(cx - reachX - margin), static_cast<float>(cy - reachY - margin),
              static_cast<float>(cx + reachX + margin), static_cast<float>(cy + reachY + margin)};
    return bounds.minX * 0.0f + bounds.minY * 0.0f + bounds.maxX * 0.0f + bounds.maxY * 0.0f == 0.0f;
}

void Collider2D::SceneChanged(Scene* /*from*/) {
    if (registeredIn_ != nullptr) {
        Physics2D::Unregister(*this);
        Physics2D::Register(*this);
    }
}

Vector2 BoxCollider2D::Frame::ToLocal(Vector2 world) const {
    return DirectionToLocal(world - center);
}

Vector2 BoxCollider2D::Frame::DirectionToLocal(Vector2 d) const {
    return {d.x * cosine + d.y * sine, -d.x * sine + d.y * cosine};
}

bool Collider2D::OverlapPoint(Vector2 worldPoint, WorldPoseCache& /*poses*/) const {
    return OverlapPoint(worldPoint);
}

bool Collider2D::IntersectRay(Vector2 origin, Vector2 unitDirection, float maxDistance, float& hitDistance,
                              WorldPoseCache& /*poses*/) const {
    return IntersectRay(origin, unitDirection, maxDistance, hitDistance);
}

[[gnu::always_inline]] inline BoxCollider2D::Frame BoxCollider2D::WorldFrame(const WorldPose& pose) const {
    Frame frame = FrameAbout(pose.rotation, pose.lossyScale);
    frame.center = pose.position.xy() + frame.center;
    return frame;
}

[[gnu::always_inline]] inline BoxCollider2D::Frame BoxCollider2D::FrameAbout(float degrees,
                                                                             Vector3 scale) const {
    Frame frame{};
    frame.cosine = 1.0f;
    frame.sine = 0.0f;
    if (degrees != 0.0f) {
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        frame.cosine = std::cos(radians);
        frame.sine = std::sin(radians);
    }
    const Vector2 scaledOffset{offset().x * scale.x, offset().y * scale.y};
    const Vector2 turnedOffset{scaledOffset.x * frame.cosine - scaledOffset.y * frame.sine,
                               scaledOffset.x * frame.sine + scaledOffset.y * frame.cosine};
    frame.center = turnedOffset;
    frame.half = {std::abs(size_.x * scale.x) * 0.5f, std::abs(size_.y * scale.y) * 0.5f};
    return frame;
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    return Contains(WorldFrame(transform().worldPose()), worldPoint);
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint, WorldPoseCache& poses) const {
    return MayContain(worldPoint, poses) && Contains(WorldFrame(poses.Of(transform())), worldPoint);
}

namespace {

// The parent chain of the boxes of one pick, when it neither turns nor mirrors: then each world coordinate
// of a child is the child's local coordinate carried up level by level (times the scale, plus the position:
// what every way of placing a point does on an unturned level), a function that never decreases.
struct Chain {
    static constexpr int MaxDepth = 16;
    std::uint64_t pick = 0;
    const Transform* parent = nullptr;
    bool straight = false;
    float rotation = 0.0f; // the parent's world pose, folded as every getter folds it
    Vector3 lossyScale;
    int depth = 0;
    Vector2 scales[MaxDepth];
    Vector2 positions[MaxDepth];

    float Up(int axis, float value) const {
        for (int i = 0; i < depth; ++i) {
            value = value * (axis == 0 ? scales[i].x : scales[i].y);
            value = value + (axis == 0 ? positions[i].x : positions[i].y);
        }
        return value;
    }

    [[gnu::noinline]] void Prepare(std::uint64_t pickSerial, const Transform& of) {
        pick = pickSerial;
        parent = &of;
        depth = 0;
        straight = true;
        for (const Transform* t = &of; t != nullptr; t = t->parent()) {
            const auto upright = [](float scale) { return std::isfinite(scale) && scale > 0.0f; };
            if (depth == MaxDepth || t->localRotation() != 0.0f || !upright(t->localScale().x) ||
                !upright(t->localScale().y) || !std::isfinite(t->localPosition().x) ||
                !std::isfinite(t->localPosition().y)) {
                straight = false;
                return;
            }
            scales[depth] = t->localScale().xy();
            positions[depth] = t->localPosition().xy();
            ++depth;
        }
        const WorldPose pose = of.worldPose();
        rotation = pose.rotation;
        lossyScale = pose.lossyScale;
    }
};

// Floats in increasing order as unsigned integers (the two zeros apart, NaNs outside -inf..+inf), so that
// a bisection can run over the floats between two others.
std::uint32_t Ordered(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

float FromOrdered(std::uint32_t key) {
    return std::bit_cast<float>((key & 0x80000000u) != 0 ? key & 0x7fffffffu : ~key);
}

constexpr float Infinity = std::numeric_limits<float>::infinity();

// The local coordinates, as Ordered keys, that leave a point outside an unturned box on one axis whatever
// the other axis says: at most `atMost` (the box wholly below the point) or at least `atLeast`.
struct AxisReject {
    std::uint32_t atMost = 0;
    std::uint32_t atLeast = std::numeric_limits<std::uint32_t>::max();
};

// The last key at which a monotone `holds` is true (it is true up to there), or `none` when it never is;
// a guess near the change narrows the search and is checked, so a poor one only costs time.
template <typename Holds> std::uint32_t LastTrue(Holds holds, std::uint32_t guess, std::uint32_t none) {
    std::uint32_t lo = Ordered(-Infinity);
    std::uint32_t hi = Ordered(Infinity);
    if (!holds(lo)) {
        return none;
    }
    if (holds(hi)) {
        return hi;
    }
    constexpr std::uint32_t Reach = 64;
    const std::uint32_t near = guess - std::min(guess - lo, Reach);
    const std::uint32_t far = guess + std::min(hi - guess, Reach);
    if (holds(near)) {
        lo = near;
        if (!holds(far)) {
            hi = far;
        }
    } else {
        hi = near;
    }
    while (hi - lo > 1) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        (holds(mid) ? lo : hi) = mid;
    }
    return lo;
}

// With the chain monotone, `point - centre` only shrinks as the local coordinate grows, so each side's
// test holds on one end of the range; the ends are found with the very float operations of the exact test.
[[gnu::noinline]] AxisReject RejectOn(const Chain& chain, int axis, float point, float offset, float half) {
    const auto gap = [&](std::uint32_t key) { return point - (chain.Up(axis, FromOrdered(key)) + offset); };
    // Where the gap is about ±half, from the chain as one real scale and shift.
    double scale = 1.0;
    double shift = 0.0;
    for (int i = 0; i < chain.depth; ++i) {
        const double s = axis == 0 ? chain.scales[i].x : chain.scales[i].y;
        scale *= s;
        shift = shift * s + (axis == 0 ? chain.positions[i].x : chain.positions[i].y);
    }
    const auto guess = [&](double side) {
        const auto at = static_cast<float>((point - offset - side * half - shift) / scale);
        return std::isfinite(at) ? Ordered(at) : Ordered(0.0f);
    };
    AxisReject reject;
    reject.atMost = LastTrue([&](std::uint32_t key) { return gap(key) > half; }, guess(1.0), 0);
    const std::uint32_t inside =
        LastTrue([&](std::uint32_t key) { return !(gap(key) < -half); }, guess(-1.0), Ordered(-Infinity) - 1);
    reject.atLeast = inside == Ordered(Infinity) ? std::numeric_limits<std::uint32_t>::max() : inside + 1;
    return reject;
}

// The bounds of the last pick, shared by the boxes of one chain with the same offset, size and scale (the
// tiles of a board).
struct RejectMemo {
    Chain chain;
    bool ready = false;
    std::uint32_t key[8] = {};
    AxisReject axes[2];
};

thread_local RejectMemo lastReject;

} // namespace

bool BoxCollider2D::MayContain(Vector2 worldPoint, WorldPoseCache& poses) const {
    const Transform& own = transform();
    const Transform* parent = own.parent();
    if (parent == nullptr || !std::isfinite(worldPoint.x) || !std::isfinite(worldPoint.y)) {
        return true;
    }
    // A box usually sits on a visual of its own below a tile, so the chain shared by a board's boxes starts
    // one level up, and the level between is carried here with the same operations as Of.
    const Transform* above = parent->parent();
    const Transform& anchor = above != nullptr ? *above : *parent;
    RejectMemo& memo = lastReject;
    if (memo.chain.pick != poses.serial() || memo.chain.parent != &anchor) {
        memo.chain.Prepare(poses.serial(), anchor);
        memo.ready = false;
    }
    if (!memo.chain.straight) {
        return true;
    }
    // Folded as Of folds them, from the root down.
    float rotation = memo.chain.rotation;
    Vector3 scale = memo.chain.lossyScale;
    Vector2 lifted = own.localPosition().xy();
    if (above != nullptr) {
        if (parent->localRotation() != 0.0f) {
            return true;
        }
        rotation = rotation + parent->localRotation();
        scale = Vector3::Scale(scale, parent->localScale());
        lifted = {lifted.x * parent->localScale().x, lifted.y * parent->localScale().y};
        lifted = lifted + parent->localPosition().xy();
    }
    rotation = rotation + own.localRotation();
    if (rotation != 0.0f || std::isnan(lifted.x) || std::isnan(lifted.y)) {
        return true;
    }
    const Vector2 lossy{scale.x * own.localScale().x, scale.y * own.localScale().y};
    // The frame depends on these alone once unturned, so it is worked out only when they change.
    const std::uint32_t key[8] = {
        std::bit_cast<std::uint32_t>(worldPoint.x), std::bit_cast<std::uint32_t>(worldPoint.y),
        std::bit_cast<std::uint32_t>(lossy.x),      std::bit_cast<std::uint32_t>(lossy.y),
        std::bit_cast<std::uint32_t>(offset().x),   std::bit_cast<std::uint32_t>(offset().y),
        std::bit_cast<std::uint32_t>(size_.x),      std::bit_cast<std::uint32_t>(size_.y)};
    if (!memo.ready || std::memcmp(key, memo.key, sizeof key) != 0) {
        std::memcpy(memo.key, key, sizeof key);
        const Frame about = FrameAbout(rotation, {lossy.x, lossy.y, 1.0f});
        memo.axes[0] = memo.axes[1] = AxisReject{};
        if (std::isfinite(about.center.x) && std::isfinite(about.center.y)) {
            memo.axes[0] = RejectOn(memo.chain, 0, worldPoint.x, about.center.x, about.half.x);
            memo.axes[1] = RejectOn(memo.chain, 1, worldPoint.y, about.center.y, about.half.y);
        }
        memo.ready = true;
    }
    // Unturned, Contains compares each gap with its half (the other gap enters times 0: 0, or NaN that fails
    // the test), so a gap beyond the half on one axis alone leaves the point outside.
    const std::uint32_t at[2] = {Ordered(lifted.x), Ordered(lifted.y)};
    for (int axis = 0; axis < 2; ++axis) {
        if (at[axis] <= memo.axes[axis].atMost || at[axis] >= memo.axes[axis].atLeast) {
            return false;
        }
    }
    return true;
}

bool BoxCollider2D::IntersectRay(Vector2 origin, Vector2 unitDirection, float maxDistance,
                                 float& hitDistance) const {
    return Enters(WorldFrame(transform().worldPose()), origin, unitDirection, maxDistance, hitDistance);
}

bool BoxCollider2D::IntersectRay(Vector2 origin, Vector2 unitDirection, float maxDistance, float& hitDistance,
                                 WorldPoseCache& poses) const {
    return Enters(WorldFrame(poses.Of(transform())), origin, unitDirection, maxDistance, hitDistance);
}

bool BoxCollider2D::Contains(const Frame& frame, Vector2 worldPoint) {
    const Vector2 local = frame.ToLocal(worldPoint);
    // Edges count as inside, so a point on the seam between two cells always finds one of them.
    return std::abs(local.x) <= frame.half.x && std::abs(local.y) <= frame.half.y;
}

bool BoxCollider2D::Enters(const Frame& frame, Vector2 origin, Vector2 unitDirection, float maxDistance,
                           float& hitDistance) {
    const Vector2 o = frame.ToLocal(origin);
    const Vector2 d = frame.DirectionToLocal(unitDirection);
    float enter = 0.0f;
    float leave = maxDistance;
    const float origins[2] = {o.x, o.y};
    const float directions[2] = {d.x, d.y};
    const float halves[2] = {frame.half.x, frame.half.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (directions[axis] == 0.0f) {
            if (std::abs(origins[axis]) > halves[axis]) {
                return false;
            }
            continue;
        }
        float near = (-halves[axis] - origins[axis]) / directions[axis];
        float far = (halves[axis] - origins[axis]) / directions[axis];
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) {
            return false;
        }
    }
    hitDistance = enter;
    return true;
}

} // namespace Lumora::Engine
