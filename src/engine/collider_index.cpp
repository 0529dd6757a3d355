#include "engine/collider_index.h"

#include "engine/collider2d.h"
#include "engine/scene.h"
#include "engine/transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumora::Engine {

namespace {

constexpr std::uint32_t None = ColliderIndexEntry::None;
// Far beyond any board, and small enough that a span of cells never overflows.
constexpr double CellLimit = 1 << 29;

std::size_t HashOf(std::int32_t x, std::int32_t y) {
    const auto ux = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x));
    const auto uy = static_cast<std::uint64_t>(static_cast<std::uint32_t>(y));
    std::uint64_t h = (ux << 32 | uy) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

void RemoveFrom(std::vector<Collider2D*>& items, const Collider2D* collider) {
    const auto at = std::find(items.begin(), items.end(), collider);
    if (at != items.end()) {
        *at = items.back();
        items.pop_back();
    }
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
    if (entry.dirtySlot != None) {
        Collider2D* last = dirty_.back();
        dirty_[entry.dirtySlot] = last;
        last->indexEntry_.dirtySlot = entry.dirtySlot;
        dirty_.pop_back();
        entry.dirtySlot = None;
    }
    Unplace(collider);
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
    for (Collider2D* collider : dirty_) {
        collider->indexEntry_.dirtySlot = None;
        if (cell_ != 0.0f) {
            Place(*collider);
        }
    }
    dirty_.clear();
    // The grid is sized by the first boxes it holds; when many boxes turn out too large for it since (the
    // first were unlike the rest), it is sized again for all of them.
    if (cell_ == 0.0f || (wide_.size() > 8 && wide_.size() * 4 > all.size())) {
        Rebuild(all);
    }
    // Every box is current again, so a transform's mark from before no longer says anything.
    ++Transform::pickEpoch_;
}

void ColliderIndex::Rebuild(const std::vector<Collider2D*>& all) {
    for (Bucket& bucket : buckets_) {
        bucket.used = false;
        bucket.items.clear();
    }
    usedBuckets_ = 0;
    wide_.clear();
    double sum = 0.0;
    std::size_t counted = 0;
    for (Collider2D* collider : all) {
        ColliderIndexEntry& entry = collider->indexEntry_;
        entry.placed = false;
        entry.wideSlot = None;
        entry.dirtySlot = None;
        Bounds2D bounds;
        if (collider->WorldBounds(bounds)) {
            const double side = std::max(static_cast<double>(bounds.maxX) - bounds.minX,
                                         static_cast<double>(bounds.maxY) - bounds.minY);
            if (side > 0.0 && std::isfinite(side)) {
                sum += side;
                ++counted;
            }
        }
    }
    // About one box to a cell: a point then finds the few boxes that reach its cell.
    const double size = counted != 0 ? sum / static_cast<double>(counted) : 1.0;
    cell_ = static_cast<float>(std::clamp(size, 1e-6, 1e6));
    for (Collider2D* collider : all) {
        Place(*collider);
    }
}

std::int32_t ColliderIndex::CellOf(float coordinate) const {
    const double cell = std::floor(static_cast<double>(coordinate) / cell_);
    return static_cast<std::int32_t>(std::clamp(cell, -CellLimit, CellLimit));
}

void ColliderIndex::Place(Collider2D& collider) {
    ColliderIndexEntry& entry = collider.indexEntry_;
    Bounds2D bounds;
    const bool bounded = collider.WorldBounds(bounds);
    if (!bounded) {
        constexpr float Infinity = std::numeric_limits<float>::infinity();
        bounds = {-Infinity, -Infinity, Infinity, Infinity};
    }
    entry.bounds = bounds;
    if (bounded) {
        const std::int32_t x0 = CellOf(bounds.minX);
        const std::int32_t y0 = CellOf(bounds.minY);
        const std::int32_t x1 = CellOf(bounds.maxX);
        const std::int32_t y1 = CellOf(bounds.maxY);
        if (x1 - x0 < MaxSpan && y1 - y0 < MaxSpan) {
            if (entry.placed && entry.cellX0 == x0 && entry.cellY0 == y0 && entry.cellX1 == x1 &&
                entry.cellY1 == y1) {
                return;
            }
            Unplace(collider);
            for (std::int32_t y = y0; y <= y1; ++y) {
                for (std::int32_t x = x0; x <= x1; ++x) {
                    FindOrAdd(x, y).items.push_back(&collider);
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

void ColliderIndex::Unplace(Collider2D& collider) {
    ColliderIndexEntry& entry = collider.indexEntry_;
    if (entry.placed) {
        for (std::int32_t y = entry.cellY0; y <= entry.cellY1; ++y) {
            for (std::int32_t x = entry.cellX0; x <= entry.cellX1; ++x) {
                if (const Bucket* bucket = Find(x, y)) {
                    RemoveFrom(const_cast<Bucket*>(bucket)->items, &collider);
                }
            }
        }
        entry.placed = false;
    }
    if (entry.wideSlot != None) {
        Collider2D* last = wide_.back();
        wide_[entry.wideSlot] = last;
        last->indexEntry_.wideSlot = entry.wideSlot;
        wide_.pop_back();
        entry.wideSlot = None;
    }
}

const ColliderIndex::Bucket* ColliderIndex::Find(std::int32_t x, std::int32_t y) const {
    if (buckets_.empty()) {
        return nullptr;
    }
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t i = HashOf(x, y) & mask;; i = (i + 1) & mask) {
        const Bucket& bucket = buckets_[i];
        if (!bucket.used) {
            return nullptr;
        }
        if (bucket.x == x && bucket.y == y) {
            return &bucket;
        }
    }
}

ColliderIndex::Bucket& ColliderIndex::FindOrAdd(std::int32_t x, std::int32_t y) {
    if ((usedBuckets_ + 1) * 2 > buckets_.size()) {
        Grow();
    }
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t i = HashOf(x, y) & mask;; i = (i + 1) & mask) {
        Bucket& bucket = buckets_[i];
        if (!bucket.used) {
            bucket.used = true;
            bucket.x = x;
            bucket.y = y;
            bucket.items.clear();
            ++usedBuckets_;
            return bucket;
        }
        if (bucket.x == x && bucket.y == y) {
            return bucket;
        }
    }
}

void ColliderIndex::Grow() {
    // Cells left empty by boxes that moved on are dropped here, so the table follows where boxes are now.
    std::vector<Bucket> old = std::move(buckets_);
    std::size_t kept = 0;
    for (const Bucket& bucket : old) {
        kept += bucket.used && !bucket.items.empty() ? 1 : 0;
    }
    std::size_t size = 16;
    while (size < (kept + 1) * 4) {
        size *= 2;
    }
    buckets_.assign(size, Bucket{});
    usedBuckets_ = 0;
    const std::size_t mask = size - 1;
    for (Bucket& bucket : old) {
        if (!bucket.used || bucket.items.empty()) {
            continue;
        }
        std::size_t i = HashOf(bucket.x, bucket.y) & mask;
        while (buckets_[i].used) {
            i = (i + 1) & mask;
        }
        buckets_[i] = std::move(bucket);
        ++usedBuckets_;
    }
}

ColliderIndex::Candidates ColliderIndex::Near(Vector2 point) const {
    Candidates near;
    near.wide = &wide_;
    if (cell_ != 0.0f) {
        if (const Bucket* bucket = Find(CellOf(point.x), CellOf(point.y))) {
            near.cell = &bucket->items;
        }
    }
    return near;
}

} // namespace Lumora::Engine
