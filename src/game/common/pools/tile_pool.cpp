/*
 * Finds the pool for a kind of tile, element or background cell. BuildLookupTables copies the
 * named links into arrays, and the getters for kinds with several variants index those arrays by
 * enum value through Lookup. Colour bombs and backgrounds have one link per getter and are read
 * directly. A null result from either route ends in RaiseMissingPool, so a getter that returns
 * gives a non-null pool.
 */
#include "game/common/pools/tile_pool.h"

#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "engine/log.h"
#include "game/common/pools/pool_error.h"
#include "game/common/vocabulary/enum_names.h"

#include <fmt/format.h>

#include <cstddef>
#include <string>

namespace Lumora::Game::Common {

namespace {

// Being noreturn lets the getters end with this call and no return statement after it.
[[noreturn]] void RaiseMissingPool(const std::string& message) {
    Engine::Log::Error("{}", message);
    throw PoolError(message);
}

// Returns null both for an unlinked slot and for a key outside the table. A negative key needs no
// test of its own: -1 becomes a very large unsigned index and fails the comparison with N.
template <typename Pool, std::size_t N, typename E> Pool* Lookup(const std::array<Pool*, N>& table, E key) {
    const auto index = static_cast<std::size_t>(static_cast<std::int32_t>(key));
    return index < N ? table[index] : nullptr;
}

} // namespace

// Lookup uses the enum's number as the position, so the order inside each list must follow the
// enum values; a swapped pair would hand out the wrong kind without an error. The arrays hold
// copies of the links, so a link changed later is not seen until this runs again, and before the
// first run the getters that use them throw.
void TilePool::BuildLookupTables() {
    candies = {blueCandyPool,   greenCandyPool, orangeCandyPool,
               purpleCandyPool, redCandyPool,   yellowCandyPool};
    horizontalStripedCandies = {blueHorizontalStripedCandyPool,   greenHorizontalStripedCandyPool,
                                orangeHorizontalStripedCandyPool, purpleHorizontalStripedCandyPool,
                                redHorizontalStripedCandyPool,    yellowHorizontalStripedCandyPool};
    verticalStripedCandies = {blueVerticalStripedCandyPool,   greenVerticalStripedCandyPool,
                              orangeVerticalStripedCandyPool, purpleVerticalStripedCandyPool,
                              redVerticalStripedCandyPool,    yellowVerticalStripedCandyPool};
    wrappedCandies = {blueWrappedCandyPool,   greenWrappedCandyPool, orangeWrappedCandyPool,
                      purpleWrappedCandyPool, redWrappedCandyPool,   yellowWrappedCandyPool};
    specialBlocksByLayers = {woodenCratePool, sandPool, unbreakablePool, potSproutPool};
    // The leading null is the slot for None, which keeps honey at index 1 and makes a request for
    // None raise the error.
    elementsByLayers = {nullptr, honeyPool, icePool, jellyPool, waterPool};
    collectables = {beachBallPool, floatyUnicornPool, potFlowerPool};
}

Core::ObjectPool* TilePool::GetCandyPool(CandyColor color) const {
    if (ObjectPool* pool = Lookup(candies, color)) {
        return pool;
    }
    RaiseMissingPool(fmt::format("no object pool for candy {}", EnumName(color)));
}

Core::ObjectPool* TilePool::GetStripedCandyPool(StripeDirection direction, CandyColor color) const {
    const auto& table =
        direction == StripeDirection::Horizontal ? horizontalStripedCandies : verticalStripedCandies;
    if (ObjectPool* pool = Lookup(table, color)) {
        return pool;
    }
    RaiseMissingPool(
        fmt::format("no object pool for {} striped candy {}", EnumName(direction), EnumName(color)));
}

Core::ObjectPool* TilePool::GetWrappedCandyPool(CandyColor color) const {
    if (ObjectPool* pool = Lookup(wrappedCandies, color)) {
        return pool;
    }
    RaiseMissingPool(fmt::format("no object pool for wrapped candy {}", EnumName(color)));
}

// Reads the link itself, so unlike the table getters it works before BuildLookupTables and sees a
// relink at once.
Core::ObjectPool* TilePool::GetColorBombPool() const {
    if (colorBombCandyPool != nullptr) {
        return colorBombCandyPool;
    }
    RaiseMissingPool("no object pool for the colour bomb");
}

Core::ObjectPool* TilePool::GetCollectablePool(CollectableType collectable) const {
    if (ObjectPool* pool = Lookup(collectables, collectable)) {
        return pool;
    }
    RaiseMissingPool(fmt::format("no object pool for collectable {}", EnumName(collectable)));
}

Core::LayeredObjectPool* TilePool::GetSpecialBlockPool(SpecialBlockType block) const {
    if (LayeredObjectPool* pool = Lookup(specialBlocksByLayers, block)) {
        return pool;
    }
    RaiseMissingPool(fmt::format("no object pool for special block type {}", EnumName(block)));
}

Core::LayeredObjectPool* TilePool::GetElementPool(ElementType elementType) const {
    if (LayeredObjectPool* pool = Lookup(elementsByLayers, elementType)) {
        return pool;
    }
    RaiseMissingPool(fmt::format("no object pool for element {}", EnumName(elementType)));
}

Core::ObjectPool* TilePool::GetLightBackgroundPool() const {
    if (lightBgTilePool != nullptr) {
        return lightBgTilePool;
    }
    RaiseMissingPool("no object pool for light background cells");
}

Core::ObjectPool* TilePool::GetDarkBackgroundPool() const {
    if (darkBgTilePool != nullptr) {
        return darkBgTilePool;
    }
    RaiseMissingPool("no object pool for dark background cells");
}

} // namespace Lumora::Game::Common
