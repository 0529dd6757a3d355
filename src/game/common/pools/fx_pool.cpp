/*
 * Answers which pool serves an effect, mostly from tables that BuildLookupTables fills from the
 * links. Awake runs it, so the links must be set by then; a link changed later reaches the tables
 * and linkedPools only with another build, which also raises tablesVersion_. The striped getter
 * reads its two links directly.
 */
#include "game/common/pools/fx_pool.h"

#include "core/object_pool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Lumora::Game::Common {

namespace {

// One comparison rejects both ends of the range: a key of -1 turns into the largest size_t, which
// is not below N, and so gives null like a key past the table's end.
template <std::size_t N, typename E>
Core::ObjectPool* Lookup(const std::array<Core::ObjectPool*, N>& table, E key) {
    const auto index = static_cast<std::size_t>(static_cast<std::int32_t>(key));
    return index < N ? table[index] : nullptr;
}

} // namespace

void FxPool::BuildLookupTables() {
    ++tablesVersion_;
    candyExplosions = {blueCandyExplosion,   greenCandyExplosion, orangeCandyExplosion,
                       purpleCandyExplosion, redCandyExplosion,   yellowCandyExplosion};
    // Slot 0 stands for None, and the second jelly entry serves Water.
    elementExplosions = {nullptr, honeyExplosion, iceExplosion, jellyExplosion, jellyExplosion};
    specialBlockExplosions = {woodenCrateExplosion, sandExplosion, nullptr};
    linkedPools.clear();
    for (ObjectPool* pool :
         {spawnParticles, blueCandyExplosion, greenCandyExplosion, orangeCandyExplosion, purpleCandyExplosion,
          redCandyExplosion, yellowCandyExplosion, horizontalStripedCandyExplosion,
          verticalStripedCandyExplosion, wrappedCandyExplosion, colorBombExplosion, honeyExplosion,
          iceExplosion, jellyExplosion, woodenCrateExplosion, sandExplosion, collectableExplosion,
          complimentTextPool}) {
        // A pool linked twice is listed once, at its first place, so that callers walking the list
        // don't handle it twice.
        if (pool != nullptr && std::find(linkedPools.begin(), linkedPools.end(), pool) == linkedPools.end()) {
            linkedPools.push_back(pool);
        }
    }
}

bool FxPool::AnyLinkedPoolPreloads() const {
    return std::any_of(linkedPools.begin(), linkedPools.end(), [](const ObjectPool* pool) {
        return pool->CanPreload() || pool->PreloadedCount() > 0;
    });
}

Core::ObjectPool* FxPool::GetCandyExplosionPool(CandyColor color) const {
    return Lookup(candyExplosions, color);
}

Core::ObjectPool* FxPool::GetStripedCandyExplosionPool(StripeDirection direction) const {
    return direction == StripeDirection::Horizontal ? horizontalStripedCandyExplosion
                                                    : verticalStripedCandyExplosion;
}

Core::ObjectPool* FxPool::GetElementExplosion(ElementType element) const {
    return Lookup(elementExplosions, element);
}

Core::ObjectPool* FxPool::GetSpecialBlockExplosion(SpecialBlockType block) const {
    return Lookup(specialBlockExplosions, block);
}

} // namespace Lumora::Game::Common
