#pragma once

#include "engine/math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumora::Engine {

class Collider2D;

// A box along the world axes that holds every point a collider may count as inside it.
struct Bounds2D {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    bool Holds(Vector2 point) const {
        return point.x >= minX && point.x <= maxX && point.y >= minY && point.y <= maxY;
    }
};

// What the index keeps of one registered collider; it lives in the collider.
struct ColliderIndexEntry {
    static constexpr std::uint32_t None = UINT32_MAX;
    Bounds2D bounds;
    std::int32_t cellX0 = 0; // the cells it is listed in while placed
    std::int32_t cellY0 = 0;
    std::int32_t cellX1 = 0;
    std::int32_t cellY1 = 0;
    std::uint32_t dirtySlot = None; // position among the boxes to bring up to date before the next pick
    std::uint32_t wideSlot = None;  // position among the boxes every pick tests
    bool placed = false;            // listed in its cells
    Collider2D* nextOnObject = nullptr;
};

// One scene's grid of the world boxes of its registered colliders, so that a pick tests only the few
// colliders listed in the cell under the point instead of every collider through its parent chain.
//
// A box is brought up to date lazily: a collider is marked when it is registered, when its own shape
// changes, or when its transform or one above it moves or is re-parented (Transform tells the index on
// its first move after each refresh); the next pick places every marked box again from its current
// transforms. Boxes too large for the grid, and shapes that cannot bound themselves, are tested at
// every pick. The index only narrows the candidates: each one is still tested exactly.
class ColliderIndex {
public:
    ColliderIndex() = default;
    ColliderIndex(const ColliderIndex&) = delete;
    ColliderIndex& operator=(const ColliderIndex&) = delete;

    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    // The world box of `collider` may have changed; nothing happens for one that is not registered.
    static void Moved(Collider2D& collider);
    static Collider2D* NextOnObject(const Collider2D& collider);

    // Places every marked box again; `all` is the scene's registry of the same colliders.
    void Refresh(const std::vector<Collider2D*>& all);

    // The colliders whose boxes may hold `point` (finite) after a Refresh: those listed in its cell, and
    // those tested at every pick. Entries of either list may still miss the point.
    struct Candidates {
        const std::vector<Collider2D*>* cell = nullptr;
        const std::vector<Collider2D*>* wide = nullptr;
    };
    Candidates Near(Vector2 point) const;

    // The boxes tested at every pick, and the grid's cell size (0 before the first sizing).
    std::size_t wideCount() const { return wide_.size(); }
    float cellSize() const { return cell_; }

private:
    struct Bucket {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool used = false;
        std::vector<Collider2D*> items;
    };
    // A box spanning more cells than this on an axis is tested at every pick instead.
    static constexpr std::int32_t MaxSpan = 8;

    void MarkDirty(Collider2D& collider);
    void Place(Collider2D& collider);
    void Unplace(Collider2D& collider);
    void Rebuild(const std::vector<Collider2D*>& all);
    std::int32_t CellOf(float coordinate) const;
    const Bucket* Find(std::int32_t x, std::int32_t y) const;
    Bucket& FindOrAdd(std::int32_t x, std::int32_t y);
    void Grow();

    float cell_ = 0.0f;           // 0 until the first refresh that has a box to size the grid by
    std::vector<Bucket> buckets_; // open addressing; the size is a power of two
    std::size_t usedBuckets_ = 0;
    std::vector<Collider2D*> dirty_;
    std::vector<Collider2D*> wide_;
};

} // namespace Lumora::Engine
