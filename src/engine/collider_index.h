#pragma once

#include "engine/math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumora::Engine {

class Collider2D;
class WorldPoseCache;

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
    // The cells its box reached when placed; one reaching at most two on each axis is listed in the first.
    std::int32_t cellX0 = 0;
    std::int32_t cellY0 = 0;
    std::int32_t cellX1 = 0;
    std::int32_t cellY1 = 0;
    std::uint32_t firstListing = None; // its listing in its first cell; the others follow from there
    std::uint32_t dirtySlot = None;    // position among the boxes to bring up to date before the next pick
    std::uint32_t wideSlot = None;     // position among the boxes every pick tests
    bool placed = false;               // listed in its cells
    Collider2D* nextOnObject = nullptr;
};

// One scene's grid of the world boxes of its registered colliders, so that a pick tests only the few
// colliders listed near the point instead of every collider through its parent chain.
//
// A box is brought up to date lazily: a collider is marked when it is registered, when its own shape
// changes, or when its transform or one above it moves or is re-parented (Transform tells the index on
// its first move after each refresh); the next pick places every marked box again from its current
// transforms, once per pick however many moves it saw, and a box whose listing would not change stays
// where it is. Boxes too large for the grid, and shapes that cannot bound themselves, are tested at every
// pick. The index only narrows the candidates: each one is still tested exactly, as it was placed.
//
// The cells hash into a fixed table of lists whose entries come from one pool, both sized from the
// number of colliders when the grid is sized, so that boxes moving through cells never allocate; only a
// scene that comes to hold far more colliders than then makes them grow.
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
    // Room for `colliders` registered colliders, so that registering up to that many allocates nothing.
    void Reserve(std::size_t colliders);

    // Calls `visit` with each collider whose box may hold `point` (finite) after a Refresh: those listed
    // near its cell, and those tested at every pick. Some may still miss the point, and one may come more
    // than once (two of its cells share a list).
    template <typename Visit> void VisitNear(Vector2 point, Visit&& visit) const {
        if (cell_ != 0.0f) {
            // The point's cell, and the three whose boxes listed in their lowest cell may reach into it.
            const std::int32_t x = CellOf(point.x);
            const std::int32_t y = CellOf(point.y);
            const std::uint32_t lists[4] = {ListOf(x, y), ListOf(x - 1, y), ListOf(x, y - 1),
                                            ListOf(x - 1, y - 1)};
            for (const std::uint32_t list : lists) {
                for (std::uint32_t at = heads_[list]; at != None;) {
                    const Listing& listing = listings_[at];
                    at = listing.next;
                    visit(*listing.collider);
                }
            }
        }
        for (Collider2D* collider : wide_) {
            visit(*collider);
        }
    }

    // The boxes tested at every pick, and the grid's cell size (0 before the first sizing).
    std::size_t wideCount() const { return wide_.size(); }
    float cellSize() const { return cell_; }

private:
    static constexpr std::uint32_t None = ColliderIndexEntry::None;
    // One collider in one cell's list; a free listing waits in the pool through `next`.
    struct Listing {
        Collider2D* collider = nullptr;
        std::uint32_t list = 0;
        std::uint32_t next = None;
        std::uint32_t previous = None;    // None: the first of its list
        std::uint32_t nextOfOwner = None; // the collider's listing in its next cell
    };
    // A box spanning more cells than this on an axis is tested at every pick instead.
    static constexpr std::int32_t MaxSpan = 8;

    void MarkDirty(Collider2D& collider);
    // Takes a collider out of `list`, whose position in it its entry keeps in `slot`, by moving the last
    // one into its place.
    static void DropFromSlotList(std::vector<Collider2D*>& list, Collider2D& collider,
                                 std::uint32_t ColliderIndexEntry::*slot);
    // Works out a collider's box (endless when its shape cannot bound itself) into its entry.
    static void Locate(Collider2D& collider, WorldPoseCache& poses);
    // Lists a collider by the box in its entry, leaving it where it is when its cells stay the same.
    void Place(Collider2D& collider);
    void Unplace(Collider2D& collider);
    void Rebuild(const std::vector<Collider2D*>& all);
    // Lists every placed collider again in a table sized for `all`.
    void Relist(const std::vector<Collider2D*>& all);
    // Never decreasing in `coordinate`, so that a point inside a box falls in one of the box's cells.
    std::int32_t CellOf(float coordinate) const {
        // Far beyond any board, and small enough that a span of cells never overflows.
        constexpr double Limit = 1 << 29;
        double at = static_cast<double>(coordinate) * perCell_;
        at = at < -Limit ? -Limit : (at > Limit ? Limit : at);
        const auto whole = static_cast<std::int32_t>(at);
        return whole - (at < static_cast<double>(whole) ? 1 : 0);
    }
    std::uint32_t ListOf(std::int32_t x, std::int32_t y) const {
        const auto ux = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x));
        const auto uy = static_cast<std::uint64_t>(static_cast<std::uint32_t>(y));
        const std::uint64_t h = (ux << 32 | uy) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(h >> 32) & static_cast<std::uint32_t>(heads_.size() - 1);
    }
    void Link(Collider2D& collider, std::uint32_t list);

    float cell_ = 0.0f; // 0 until the first refresh that has a box to size the grid by
    double perCell_ = 0.0;
    std::vector<std::uint32_t> heads_; // the first listing of each list; the size is a power of two
    std::vector<Listing> listings_;
    std::uint32_t freeListings_ = None;
    std::size_t listed_ = 0; // listings in use
    std::vector<Collider2D*> dirty_;
    std::vector<Collider2D*> wide_;
};

} // namespace Lumora::Engine
