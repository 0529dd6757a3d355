/*
 * Turns one level cell into an object taken from a pool. PickFromPool branches on the cell's kind,
 * casts the cell to the class of that kind and asks the matching pool for a copy; PickCandy and
 * PickSpecialCandy work out the colour first. The pools must be linked and their lookup tables
 * built before the first pick.
 */
#include "game/common/pools/internal/level_tile_picking.h"

#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "engine/log.h"
#include "game/common/level/level_tile.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/tiles/internal/special_candy_decoding.h"

namespace Lumora::Game::Common {

namespace {

Engine::GameObject* PickCandy(const CandyTile& cell, TilePool& pool) {
    // RandomCandy names no colour, so casting it below would ask for a pool that doesn't exist.
    if (cell.IsRandomCandy()) {
        Engine::Log::Error("A random candy cell was picked before a colour was chosen for it");
        return nullptr;
    }
    // Relies on the fixed candy types having the same numbers as CandyColor.
    return pool.GetCandyPool(static_cast<CandyColor>(static_cast<std::int32_t>(cell.type)))->GetObject(0);
}

Engine::GameObject* PickSpecialCandy(const SpecialCandyTile& cell, TilePool& pool) {
    const DecodedSpecialCandy decoded = DecodeSpecialCandy(cell.type);
    switch (decoded.kind) {
    case SpecialCandyKind::HorizontalStriped:
        return pool.GetStripedCandyPool(StripeDirection::Horizontal, decoded.color)->GetObject(0);
    case SpecialCandyKind::VerticalStriped:
        return pool.GetStripedCandyPool(StripeDirection::Vertical, decoded.color)->GetObject(0);
    case SpecialCandyKind::Wrapped:
        return pool.GetWrappedCandyPool(decoded.color)->GetObject(0);
    // Leaves the switch for the shared return below; the decoded colour isn't read for a bomb.
    case SpecialCandyKind::ColorBomb:
        break;
    }
    return pool.GetColorBombPool()->GetObject(0);
}

} // namespace

Engine::GameObject* PickFromPool(const LevelTile& levelTile, TilePool& pool) {
    // The static casts are unchecked, so Kind must agree with the cell's real class.
    switch (levelTile.Kind()) {
    case LevelTileKind::Candy:
        return PickCandy(static_cast<const CandyTile&>(levelTile), pool);
    case LevelTileKind::SpecialCandy:
        return PickSpecialCandy(static_cast<const SpecialCandyTile&>(levelTile), pool);
    case LevelTileKind::SpecialBlock: {
        const auto& block = static_cast<const SpecialBlockTile&>(levelTile);
        return pool.GetSpecialBlockPool(block.type)->GetObject(block.BlockLayer());
    }
    case LevelTileKind::Collectable:
        return pool.GetCollectablePool(static_cast<const CollectableTile&>(levelTile).type)->GetObject(0);
    case LevelTileKind::Plain:
    case LevelTileKind::Hole:
        break;
    }
    return nullptr;
}

} // namespace Lumora::Game::Common
