#include "engine/collider2d.h"

#include "engine/physics2d.h"
#include "engine/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Lumora::Engine {

namespace {
std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}
} // namespace

Collider2D::Collider2D() : creationSerial_(NextSerial()) {}

Collider2D::~Collider2D() {
    Physics2D::Unregister(*this);
}

void Collider2D::OnEnable() {
    Physics2D::Register(*this);
}

void Collider2D::OnDisable() {
    Physics2D::Unregister(*this);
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

BoxCollider2D::Frame BoxCollider2D::WorldFrame(const WorldPose& pose) const {
    const Vector3 scale = pose.lossyScale;
    const float degrees = pose.rotation;
    Frame frame{};
    frame.cosine = 1.0f;
    frame.sine = 0.0f;
    if (degrees != 0.0f) {
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        frame.cosine = std::cos(radians);
        frame.sine = std::sin(radians);
    }
    const Vector2 scaledOffset{offset.x * scale.x, offset.y * scale.y};
    const Vector2 turnedOffset{scaledOffset.x * frame.cosine - scaledOffset.y * frame.sine,
                               scaledOffset.x * frame.sine + scaledOffset.y * frame.cosine};
    frame.center = pose.position.xy() + turnedOffset;
    frame.half = {std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f};
    return frame;
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    return Contains(WorldFrame(transform().worldPose()), worldPoint);
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint, WorldPoseCache& poses) const {
    return Contains(WorldFrame(poses.Of(transform())), worldPoint);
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
