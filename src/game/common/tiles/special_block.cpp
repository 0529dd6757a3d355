/*
 * Looks up a block's effect pool, goal count and layer object by its type, while its blast and
 * match lists stay empty.
 */
#include "game/common/tiles/special_block.h"

#include "core/layered_object_pool.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/state/game_state.h"

namespace Lumora::Game::Common {

void SpecialBlock::ExplodeInto(std::vector<GameObject*>& /*reached*/) {}

std::vector<Engine::GameObject*> SpecialBlock::GetTilesInMatch() {
    return {};
}

void SpecialBlock::ShowExplosionFx(FxPool& pool) {
    ShowEffectFrom(pool.GetSpecialBlockExplosion(type));
}

void SpecialBlock::PreloadExplosionFx(FxPool& pool) {
    if (Core::ObjectPool* effects = pool.GetSpecialBlockExplosion(type)) {
        effects->PreloadObject();
    }
}

void SpecialBlock::UpdateGameState(GameState& state) {
    // Layer has to be lowered before this runs: a block hit at layer 1 counts only once Layer
    // reads 0.
    if (Layer() <= 0) {
        state.OnSpecialBlockDestroyed(type);
    }
}

Engine::GameObject* SpecialBlock::GetLayerObjectFromPool(TilePool& tilePool) {
    // Needs tilePool to hold a pool for this type.
    return tilePool.GetSpecialBlockPool(type)->GetObject(Layer());
}

} // namespace Lumora::Game::Common
