/*
 * Keeps a scene's list of registered colliders and answers point and ray picks from it. Register
 * and Unregister change the list and the scene's collider index together, and a registered
 * collider remembers its scene and its slot in the list. Picks take candidates from the index or
 * the list, pass over those whose object is destroyed, and let OnTop settle which one wins.
 * Removal reorders the list, so its order carries no meaning and ties must go through OnTop.
 */
#include "engine/physics2d.h"

#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Lumora::Engine {

namespace {
constexpr std::size_t NotRegistered = static_cast<std::size_t>(-1);

struct DrawKey {
    int layer = 0;
    int order = 0;
};

DrawKey KeyOf(const Collider2D& collider) {
    if (const Sprite* sprite = collider.gameObject().GetComponent<Sprite>()) {
        return {sprite->SortingLayerIndex(), sprite->sortingOrder};
    }
    return {Sprite::SortingLayerIndex(Sprite::DefaultSortingLayer), 0};
}
} // namespace

// Does nothing for a collider that is already registered or whose object has no scene, so a
// repeated call cannot enter it twice.
void Physics2D::Register(Collider2D& collider) {
    Scene* scene = collider.gameObject().scene();
    if (collider.registryIndex_ != NotRegistered || scene == nullptr) {
        return;
    }
    std::vector<Collider2D*>& registry = scene->colliders_;
    collider.registryIndex_ = registry.size();
    collider.registeredIn_ = scene;
    // The first collider reserves 64 slots, the 65th raises that to 128.
    if (registry.size() == registry.capacity()) {
        // The index keeps room for as many colliders as the registry, so that neither grows in play
        // once the scene has held its most.
        registry.reserve(std::max<std::size_t>(64, 2 * registry.size()));
        scene->colliderIndex_.Reserve(registry.capacity());
    }
    registry.push_back(&collider);
    scene->colliderIndex_.Add(collider);
}

// Fills the freed slot with the last entry instead of shifting the rest: taking A out of A, B, C
// leaves C, B, and C's index becomes 0.
void Physics2D::Unregister(Collider2D& collider) {
    if (collider.registryIndex_ == NotRegistered) {
        return;
    }
    collider.registeredIn_->colliderIndex_.Remove(collider);
    std::vector<Collider2D*>& registry = collider.registeredIn_->colliders_;
    Collider2D* last = registry.back();
    registry[collider.registryIndex_] = last;
    last->registryIndex_ = collider.registryIndex_;
    registry.pop_back();
    // Must follow the move above: when the collider is itself the last entry, that move writes its
    // old index back into it.
    collider.registryIndex_ = NotRegistered;
    collider.registeredIn_ = nullptr;
}

bool Physics2D::OnTop(const Collider2D& candidate, const Collider2D& current) {
    const DrawKey a = KeyOf(candidate);
    const DrawKey b = KeyOf(current);
    if (a.layer != b.layer) {
        return a.layer > b.layer;
    }
    if (a.order != b.order) {
        return a.order > b.order;
    }
    return candidate.creationSerial() > current.creationSerial();
}

Collider2D* Physics2D::OverlapPoint(const Scene& scene, Vector2 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        return OverlapPointByWalk(scene, point);
    }
    ColliderIndex& index = scene.colliderIndex_;
    index.Refresh(scene.colliders_);
    Collider2D* best = nullptr;
    index.VisitNear(point, [&](Collider2D& collider) {
        // Skipping the current best only saves work: OnTop is strict, so a collider never beats
        // itself.
        if (&collider == best || !collider.indexEntry_.bounds.Holds(point) ||
            !collider.OverlapPointAsPlaced(point) || collider.gameObject().IsDestroyed()) {
            return;
        }
        if (best == nullptr || OnTop(collider, *best)) {
            best = &collider;
        }
    });
    return best;
}

Collider2D* Physics2D::OverlapPointByWalk(const Scene& scene, Vector2 point) {
    Collider2D* best = nullptr;
    // A pick changes no transform, so the tiles of one board share their parent chain's work.
    WorldPoseCache poses;
    for (Collider2D* collider : scene.colliders_) {
        if (!collider->OverlapPoint(point, poses) || collider->gameObject().IsDestroyed()) {
            continue;
        }
        if (best == nullptr || OnTop(*collider, *best)) {
            best = collider;
        }
    }
    return best;
}

RaycastHit2D Physics2D::Raycast(const Scene& scene, Vector2 origin, Vector2 direction, float distance) {
    // NaN needs its own test because it compares false with 0; infinity passes.
    if (std::isnan(distance) || distance < 0.0f) {
        throw std::invalid_argument("Physics2D::Raycast: the distance must be 0 or more");
    }
    const float length = direction.Magnitude();
    // The distance limit plays no part in this case, and the hit's distance stays 0.
    if (length == 0.0f) {
        RaycastHit2D hit;
        hit.collider = OverlapPoint(scene, origin);
        hit.point = origin;
        return hit;
    }
    if (!std::isfinite(length)) {
        throw std::invalid_argument("Physics2D::Raycast: the direction must be finite");
    }
    // A unit direction makes `at` a length in world units: direction (3, 4) has length 5 and unit
    // (0.6, 0.8), so a hit at 10 lies at origin + (6, 8).
    const Vector2 unit = direction / length;
    RaycastHit2D best;
    WorldPoseCache poses;
    for (Collider2D* collider : scene.colliders_) {
        float at = 0.0f;
        if (!collider->IntersectRay(origin, unit, distance, at, poses) ||
            collider->gameObject().IsDestroyed()) {
            continue;
        }
        // Only exactly equal distances reach OnTop; otherwise a nearer collider wins even when it
        // is drawn below.
        if (best.collider == nullptr || at < best.distance ||
            (at == best.distance && OnTop(*collider, *best.collider))) {
            best.collider = collider;
            best.distance = at;
        }
    }
    if (best.collider != nullptr) {
        best.point = origin + unit * best.distance;
    }
    return best;
}

} // namespace Lumora::Engine
