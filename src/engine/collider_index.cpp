#include "engine/collider_index.h"

#include "engine/collider2d.h"
#include "engine/scene.h"
#include "engine/transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumora::Engine {

namespace {

constexpr float Endless = std::numeric_limits<float>::infinity();

std::size_t PowerOfTwoAtLeast(std::size_t n) {
    std::size_t size = 64;
    while (size < n) {
        size *= 2;
    }
    return size;
}

} // namespace

void ColliderIndex::Add(Collider2D& collider) {
    ColliderIndexEntry& entry = collider.indexEntry_;
    Transform& transform = collider.transform();
    entry.nextOnObject = transform.colliders_;
    transform.colliders_ = &collider;
    transform.NoteCollidersBelow();
    MarkDirty(collider);
}

void ColliderIndex::Remove(Collider2D& collider) {
    ColliderIndexEntry& entry = collider.indexEntry_;
    Transform& transform = collider.transform();
    for (Collider2D** link = &transform.colliders_; *link != nullptr;
         link = &(*link)->indexEntry_.nextOnObject) {
        if (*link == &collider) {
            *link = entry.nextOnObject;
            break;
        }
    }
    entry.nextOnObject = nullptr;
    DropFromSlotList(dirty_, collider, &ColliderIndexEntry::dirtySlot);
    Unplace(collider);
}

void ColliderIndex::DropFromSlotList(std::vector<Collider2D*>& list, Collider2D& collider,
                                     std::uint32_t ColliderIndexEntry::*slot) {
    const std::uint32_t at = collider.indexEntry_.*slot;
    if (at == None) {
        return;
    }
    Collider2D* last = list.back();
    list[at] = last;
    last->indexEntry_.*slot = at;
    list.pop_back();
    collider.indexEntry_.*slot = None;
}

void ColliderIndex::Moved(Collider2D& collider) {
    if (collider.registeredIn_ != nullptr) {
        collider.registeredIn_->colliderIndex_.MarkDirty(collider);
    }
}

Collider2D* ColliderIndex::NextOnObject(const Collider2D& collider) {
    return collider.indexEntry_.nextOnObject;
}

void ColliderIndex::MarkDirty(Collider2D& collider) {
    ColliderIndexEntry& entry = collider.indexEntry_;
    if (entry.dirtySlot == None) {
        entry.dirtySlot = static_cast<std::uint32_t>(dirty_.size());
        dirty_.push_back(&collider);
    }
}

void ColliderIndex::Refresh(const std::vector<Collider2D*>& all) {
    if (dirty_.empty()) {
        return;
    }
    if (cell_ == 0.0f) {
        Rebuild(all);
    } else {
        // Nothing moves during a refresh, so the boxes under one board share their parent chain's work.
        WorldPoseCache poses;
        for (Collider2D* collider : dirty_) {
            collider->indexEntry_.dirtySlot = None;
            Locate(*collider, poses);
            Place(*collider);
        }
        dirty_.clear();
        // The grid is sized by the first boxes it holds; when many boxes turn out too large for it since
        // (the first were unlike the rest), it is sized again for all of them.
        if (wide_.size() > 8 && wide_.size() * 4 > all.size()) {
            Rebuild(all);
        } else if (listed_ > heads_.size()) {
            Relist(all);
        }
    }
    // Every box is current again, so a transform's mark from before no longer says anything.
    ++Transform::pickEpoch_;
}

void ColliderIndex::Reserve(std::size_t colliders) {
    dirty_.reserve(colliders);
    wide_.reserve(colliders);
    // A box of the usual size takes one listing; the rest is room for larger ones.
    listings_.reserve(4 * colliders + 64);
}

void ColliderIndex::Locate(Collider2D& collider, WorldPoseCache& poses) {
    Bounds2D& bounds = collider.indexEntry_.bounds;
    if (!collider.PlaceBounds(bounds, poses)) {
        bounds = {-Endless, -Endless, Endless, Endless};
    }
}

void ColliderIndex::Rebuild(const std::vector<Collider2D*>& all) {
    listings_.clear();
    freeListings_ = None;
    listed_ = 0;
    wide_.clear();
    dirty_.clear();
    WorldPoseCache poses;
    double sum = 0.0;
    std::size_t counted = 0;
    for (Collider2D* collider : all) {
        ColliderIndexEntry& entry = collider->indexEntry_;
        entry.placed = false;
        entry.firstListing = None;
        entry.wideSlot = None;
        entry.dirtySlot = None;
        Locate(*collider, poses);
        const Bounds2D& bounds = entry.bounds;
        const double side = std::max(static_cast<double>(bounds.maxX) - bounds.minX,
                                     static_cast<double>(bounds.maxY) - bounds.minY);
        if (side > 0.0 && std::isfinite(side)) {
            sum += side;
            ++counted;
        }
    }
    // Cells as wide as a box: a box of the usual size reaches into at most two on each axis, so it is
    // listed in one cell (little to update when it moves), and a pick's four lists hold the few boxes that
    // may reach its point, which their bounds sort out cheaply.
    const double size = counted != 0 ? sum / static_cast<double>(counted) : 1.0;
    cell_ = static_cast<float>(std::clamp(size, 1e-6, 1e6));
    perCell_ = 1.0 / static_cast<double>(cell_);
    const std::size_t room = std::max(all.size(), all.capacity());
    Reserve(room);
    heads_.assign(PowerOfTwoAtLeast(8 * room), None);
    for (Collider2D* collider : all) {
        Place(*collider);
    }
    listings_.reserve(2 * listed_);
}

void ColliderIndex::Relist(const std::vector<Collider2D*>& all) {
    listings_.clear();
    freeListings_ = None;
    listed_ = 0;
    const std::size_t room = std::max(all.size(), all.capacity());
    heads_.assign(PowerOfTwoAtLeast(std::max(8 * room, 4 * heads_.size())), None);
    for (Collider2D* collider : all) {
        ColliderIndexEntry& entry = collider->indexEntry_;
        if (entry.placed) {
            entry.placed = false;
            entry.firstListing = None;
            Place(*collider);
        }
    }
    listings_.reserve(2 * listed_);
}

void ColliderIndex::Place(Collider2D& collider) {
    ColliderIndexEntry& entry = collider.indexEntry_;
    const Bounds2D& bounds = entry.bounds;
    // Only a shape that cannot bound itself stands in for an endless box.
    if (bounds.minX != -Endless) {
        const std::int32_t x0 = CellOf(bounds.minX);
        const std::int32_t y0 = CellOf(bounds.minY);
        const std::int32_t x1 = CellOf(bounds.maxX);
        const std::int32_t y1 = CellOf(bounds.maxY);
        if (x1 - x0 < MaxSpan && y1 - y0 < MaxSpan) {
            // A box reaching into at most two cells on each axis is listed only in its lowest cell, where a
            // pick looks from the cell beside and below it; a larger one in every cell it reaches.
            const bool corner = x1 - x0 <= 1 && y1 - y0 <= 1;
            if (entry.placed && entry.cellX0 == x0 && entry.cellY0 == y0 &&
                (corner ? entry.cellX1 - x0 <= 1 && entry.cellY1 - y0 <= 1
                        : entry.cellX1 == x1 && entry.cellY1 == y1)) {
                entry.cellX1 = x1;
                entry.cellY1 = y1;
                return;
            }
            Unplace(collider);
            if (corner) {
                Link(collider, ListOf(x0, y0));
            } else {
                for (std::int32_t y = y0; y <= y1; ++y) {
                    for (std::int32_t x = x0; x <= x1; ++x) {
                        Link(collider, ListOf(x, y));
                    }
                }
            }
            entry.placed = true;
            entry.cellX0 = x0;
            entry.cellY0 = y0;
            entry.cellX1 = x1;
            entry.cellY1 = y1;
            return;
        }
    }
    if (entry.wideSlot == None) {
        Unplace(collider);
        entry.wideSlot = static_cast<std::uint32_t>(wide_.size());
        wide_.push_back(&collider);
    }
}

void ColliderIndex::Link(Collider2D& collider, std::uint32_t list) {
    std::uint32_t at = freeListings_;
    if (at != None) {
        freeListings_ = listings_[at].next;
    } else {
        at = static_cast<std::uint32_t>(listings_.size());
        listings_.emplace_back();
    }
    ColliderIndexEntry& entry = collider.indexEntry_;
    Listing& listing = listings_[at];
    listing.collider = &collider;
    listing.list = list;
    listing.previous = None;
    listing.next = heads_[list];
    listing.nextOfOwner = entry.firstListing;
    if (listing.next != None) {
        listings_[listing.next].previous = at;
    }
    heads_[list] = at;
    entry.firstListing = at;
    ++listed_;
}

void ColliderIndex::Unplace(Collider2D& collider) {
    ColliderIndexEntry& entry = collider.indexEntry_;
    if (entry.placed) {
        for (std::uint32_t at = entry.firstListing; at != None;) {
            Listing& listing = listings_[at];
            if (listing.previous != None) {
                listings_[listing.previous].next = listing.next;
            } else {
                heads_[listing.list] = listing.next;
            }
            if (listing.next != None) {
                listings_[listing.next].previous = listing.previous;
            }
            const std::uint32_t following = listing.nextOfOwner;
            listing.collider = nullptr;
            listing.next = freeListings_;
            freeListings_ = at;
            --listed_;
            at = following;
        }
        entry.firstListing = None;
        entry.placed = false;
    }
    DropFromSlotList(wide_, collider, &ColliderIndexEntry::wideSlot);
}

} // namespace Lumora::Engine
