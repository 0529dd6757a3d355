/*
 * Takes board objects out of the pools and readies them for a cell, and draws the collectables
 * that refills bring. The getters by kind ask the tile pool for a pool, which throws if that pool
 * is not linked, and then take an object from it. Elements, layer tiles and backgrounds are also
 * positioned here; the other getters leave that to the caller. ResetForCurrentLevel fills
 * eligibleCollectables and CreatingCollectibleTile uses it up, so nothing spawns before a reset.
 */
#include "game/common/pools/tile_factory.h"

#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/common/level/level.h"
#include "game/common/level/level_tile.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/state/goals.h"
#include "game/common/tiles/tile.h"

#include <algorithm>

namespace Lumora::Game::Common {

namespace {

Engine::GameObject* PlaceAt(Engine::GameObject* object, Engine::Vector2 position) {
    if (object != nullptr) {
        object->transform().SetPosition(Engine::Vector3(position));
    }
    return object;
}

} // namespace

Engine::GameObject* TileFactory::GetCandyTile(CandyColor candyColor) {
    return tilePool->GetCandyPool(candyColor)->GetObject(0);
}

Engine::GameObject* TileFactory::GetStripedCandyTile(StripeDirection direction, CandyColor candyColor) {
    return tilePool->GetStripedCandyPool(direction, candyColor)->GetObject(0);
}

Engine::GameObject* TileFactory::GetWrappedCandyTile(CandyColor candyColor) {
    return tilePool->GetWrappedCandyPool(candyColor)->GetObject(0);
}

Engine::GameObject* TileFactory::GetColorBombTile() {
    return tilePool->GetColorBombPool()->GetObject(0);
}

Engine::GameObject* TileFactory::GetSpecialBlockTile(SpecialBlockType specialBlockType, int layer) {
    return tilePool->GetSpecialBlockPool(specialBlockType)->GetObject(layer);
}

Engine::GameObject* TileFactory::GetCollectableTile(CollectableType collectableType, int layer) {
    return tilePool->GetCollectablePool(collectableType)->GetObject(layer);
}

Engine::GameObject* TileFactory::GetElement(ElementType elementType, int layer, Vector2 position) {
    return PlaceAt(tilePool->GetElementPool(elementType)->GetObject(layer), position);
}

Engine::GameObject* TileFactory::GetLayerTile(Tile* tile, Vector2 position, GameBoard* board) {
    if (tile == nullptr) {
        return nullptr;
    }
    GameObject* object = tile->GetLayerObjectFromPool(*tilePool);
    if (object == nullptr) {
        return nullptr;
    }
    // The pooled object is separate from `tile`, so the state is copied across; an object without
    // a Tile component is only positioned.
    if (Tile* shown = object->GetComponent<Tile>()) {
        shown->board = board;
        shown->x = tile->x;
        shown->y = tile->y;
        shown->SetLayer(tile->Layer());
        shown->IsLayered = tile->IsLayered;
    }
    return PlaceAt(object, position);
}

Engine::GameObject* TileFactory::InitializeCheckboardBackgroundForTile(int i, int j,
                                                                       const LevelTile* levelTile,
                                                                       Vector2 tilePos) {
    if (levelTile == nullptr || levelTile->IsHole()) {
        return nullptr;
    }
    // Two odd indices agree as well as two even ones: (1, 3) compares false with false and is
    // dark, while (0, 1) compares true with false and is light.
    const bool sameParity = (i % 2 == 0) == (j % 2 == 0);
    Core::ObjectPool* pool =
        sameParity ? tilePool->GetDarkBackgroundPool() : tilePool->GetLightBackgroundPool();
    return PlaceAt(pool->GetObject(0), tilePos);
}

void TileFactory::ResetForCurrentLevel(const Level& level) {
    eligibleCollectables.clear();
    bool capped = false;
    for (const auto& goal : level.goals) {
        const auto* collect = dynamic_cast<const CollectCollectableGoal*>(goal.get());
        // Dropping amounts of zero or less here also keeps a negative one from turning into a huge
        // count in the unsigned cast below.
        if (collect == nullptr || collect->collectableType == CollectableType::PotFlower ||
            collect->amount <= 0) {
            continue;
        }
        // The list never grows past the maximum, so this cannot wrap. With 99990 entries owed and
        // a goal for 25, room is 10: ten are added and capped is set.
        const std::size_t room = MaxEligibleCollectables - eligibleCollectables.size();
        const auto wanted = static_cast<std::size_t>(collect->amount);
        capped = capped || wanted > room;
        eligibleCollectables.insert(eligibleCollectables.end(), std::min(wanted, room),
                                    collect->collectableType);
    }
    if (capped) {
        Engine::Log::Warn("The level's goals ask for more than {} collectables; only {} are spawned",
                          MaxEligibleCollectables, MaxEligibleCollectables);
    }
}

Engine::GameObject* TileFactory::CreatingCollectibleTile(bool runtime, const Level& level) {
    if (!runtime || eligibleCollectables.empty()) {
        return nullptr;
    }
    Engine::Random& random = Engine::Random::Game();
    // 1 to 99 inclusive: the upper bound of Range is exclusive.
    const int draw = random.Range(1, 100);
    // A chance of 30 passes draws 1 to 30 out of 99; 0 never passes, and 99 or more always does.
    if (level.collectableChance < draw) {
        return nullptr;
    }
    const int index = random.Range(0, static_cast<int>(eligibleCollectables.size()));
    const auto entry = eligibleCollectables.begin() + index;
    // The entry must be read before erase invalidates the iterator. If the pool is missing, the
    // throw leaves the collectable still owed.
    GameObject* collectable = GetCollectableTile(*entry, 0);
    eligibleCollectables.erase(entry);
    return collectable;
}

} // namespace Lumora::Game::Common
