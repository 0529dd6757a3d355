#pragma once

#include "engine/math.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace Lumora::Engine {

class Collider2D;
class Scene;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    float distance = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
};

// Point and ray picks over the colliders that are enabled on objects active in the hierarchy (and
// not marked for destruction) in one scene, which keeps the registry of its live colliders.
//
// When several colliders qualify, the one drawn on top wins: the higher sorting layer, then the higher
// sorting order, of the Sprite on the collider's own object (a collider without one counts as layer
// "Default", order 0); on equal keys the collider created last. A ray with a direction takes the
// nearest hit first and applies the same rule to hits at equal distance.
//
// A point pick (and a ray with a zero direction) asks the scene's index of collider boxes for the few
// colliders near the point and tests those; a ray with a direction walks every live collider. Once
// warm, neither allocates.
class Physics2D {
public:
    static Collider2D* OverlapPoint(const Scene& scene, Vector2 point);
    // The same answer from a test of every live collider, without the index: the reference the index is
    // checked against, and the pick for a point that is not finite.
    static Collider2D* OverlapPointByWalk(const Scene& scene, Vector2 point);
    // A zero direction picks at `origin` exactly as OverlapPoint. Throws std::invalid_argument for a
    // negative or NaN distance.
    static RaycastHit2D Raycast(const Scene& scene, Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity());

private:
    friend class Collider2D;
    static void Register(Collider2D& collider);
    static void Unregister(Collider2D& collider);
    // Whether `candidate` is drawn above `current` by the rule above.
    static bool OnTop(const Collider2D& candidate, const Collider2D& current);
};

} // namespace Lumora::Engine
