#pragma once

#include "engine/collider_index.h"
#include "engine/component.h"
#include "engine/math.h"

#include <cstddef>
#include <cstdint>

namespace Lumora::Engine {

class Scene;
class WorldPoseCache;
struct WorldPose;

// Pickable area of an object. Colliders register themselves with their object's scene while they are
// enabled and their object is active in the hierarchy, so a pick walks only the scene's live colliders.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vector2 offset() const { return offset_; } // world units at scale 1, from the object's position
    void SetOffset(Vector2 value);

    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    // Distance along the ray (unit direction) to where it first enters the shape, 0 when it starts
    // inside; false when it misses within maxDistance.
    virtual bool IntersectRay(Vector2 origin, Vector2 unitDirection, float maxDistance,
                              float& hitDistance) const = 0;
    // The same answers, for a pick over many colliders: `poses` shares the parent chain's work among
    // siblings and must not outlive a change to any transform.
    virtual bool OverlapPoint(Vector2 worldPoint, WorldPoseCache& poses) const;
    virtual bool IntersectRay(Vector2 origin, Vector2 unitDirection, float maxDistance, float& hitDistance,
                              WorldPoseCache& poses) const;
    // A box along the world axes holding every point OverlapPoint may accept, from the transforms as they
    // are now; false when the shape cannot bound itself (then every pick tests it).
    virtual bool WorldBounds(Bounds2D& bounds) const;
    // The same box from `poses`, for the scene's index, which also keeps what OverlapPointAsPlaced needs.
    virtual bool PlaceBounds(Bounds2D& bounds, WorldPoseCache& poses);
    // OverlapPoint's answer from the transforms as they stood at the last PlaceBounds, for a pick through
    // the index: it has placed the collider again after any of them changed.
    virtual bool OverlapPointAsPlaced(Vector2 worldPoint) const;
    // Creation order, the last tie-breaker of picks.
    std::uint64_t creationSerial() const { return creationSerial_; }

protected:
    Collider2D();
    void OnEnable() override;
    void OnDisable() override;
    // Tells the scene's index that the shape changed.
    void ShapeChanged();

private:
    friend class Physics2D;
    friend class ColliderIndex;
    void SceneChanged(Scene* from) override;
    Vector2 offset_;
    ColliderIndexEntry indexEntry_;
    std::uint64_t creationSerial_;
    Scene* registeredIn_ = nullptr;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

// An axis-aligned box in the object's frame: `size` and `offset` are scaled by the object's lossy
// scale and turned with its world rotation.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 value);
    bool WorldBounds(Bounds2D& bounds) const override;
    bool PlaceBounds(Bounds2D& bounds, WorldPoseCache& poses) override;
    bool OverlapPointAsPlaced(Vector2 worldPoint) const override;

    bool OverlapPoint(Vector2 worldPoint) const override;
    bool IntersectRay(Vector2 origin, Vector2 unitDirection, float maxDistance,
                      float& hitDistance) const override;
    bool OverlapPoint(Vector2 worldPoint, WorldPoseCache& poses) const override;
    bool IntersectRay(Vector2 origin, Vector2 unitDirection, float maxDistance, float& hitDistance,
                      WorldPoseCache& poses) const override;

private:
    Vector2 size_{1.0f, 1.0f};
    struct Frame {
        Vector2 center;
        Vector2 half;
        float cosine;
        float sine;
        Vector2 ToLocal(Vector2 world) const;
        Vector2 DirectionToLocal(Vector2 direction) const;
    };
    Frame placed_{}; // the frame at the last PlaceBounds
    Frame WorldFrame(const WorldPose& pose) const;
    static bool BoundsOf(const Frame& frame, Bounds2D& bounds);
    // The frame about the object's position: `center` holds the turned offset alone.
    Frame FrameAbout(float degrees, Vector3 lossyScale) const;
    // False only where the exact test says the point is outside; true where it may be inside.
    bool MayContain(Vector2 worldPoint, WorldPoseCache& poses) const;
    static bool Contains(const Frame& frame, Vector2 worldPoint);
    static bool Enters(const Frame& frame, Vector2 origin, Vector2 unitDirection, float maxDistance,
                       float& hitDistance);
};

} // namespace Lumora::Engine
