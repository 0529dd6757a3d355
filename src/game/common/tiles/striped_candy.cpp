/*
 * Works out the row or column a striped candy clears and draws line effects over it. CollectStripe
 * serves both the blast and the match, but only ExplodeInto records the cells in cachedTiles.
 * ShowExplosionFx reads that record, so it has to come after ExplodeInto.
 */
#include "game/common/tiles/striped_candy.h"

#include "core/object_pool.h"
#include "core/sound_manager.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/fx_pool.h"

namespace Lumora::Game::Common {

void StripedCandy::CollectStripe(std::vector<GameObject*>& out, bool record) {
    if (record) {
        cachedTiles.clear();
    }
    if (board == nullptr) {
        // Off any board the stripe reaches nothing but the candy itself.
        out.push_back(&gameObject());
        if (record) {
            cachedTiles.push_back(&gameObject());
        }
        return;
    }
    const bool horizontal = direction == StripeDirection::Horizontal;
    const int length = horizontal ? board->Width() : board->Height();
    for (int i = 0; i < length; ++i) {
        GameObject* cell = horizontal ? board->GetTile(i, y) : board->GetTile(x, i);
        // Empty cells stay in the caller's list but not in the record: a row of 9 with 2 nulls
        // adds 9 entries to out and 7 to cachedTiles.
        out.push_back(cell);
        if (record && cell != nullptr) {
            cachedTiles.push_back(cell);
        }
    }
}

void StripedCandy::ExplodeInto(std::vector<GameObject*>& reached) {
    // Candy's version is not called, so no "Kill" trigger is fired here.
    CollectStripe(reached, true);
}

std::vector<Engine::GameObject*> StripedCandy::GetTilesInMatch() {
    std::vector<GameObject*> stripe;
    CollectStripe(stripe, false);
    return stripe;
}

void StripedCandy::ShowExplosionFx(FxPool& pool) {
    Candy::ShowExplosionFx(pool);
    Core::ObjectPool* lines = pool.GetStripedCandyExplosionPool(direction);
    for (GameObject* cell : cachedTiles) {
        if (cell == nullptr || lines == nullptr) {
            continue;
        }
        if (GameObject* effect = lines->GetObject(0)) {
            effect->transform().SetPosition(cell->transform().position());
        }
    }
    Core::SoundManager::Instance().Play("LineVerticalHorizontal");
}

void StripedCandy::OnLentFromPool() {
    Candy::OnLentFromPool();
    // Pointers from the previous loan would put line effects over tiles since reused; clearing
    // keeps the reserved room.
    cachedTiles.clear();
}

void StripedCandy::PreloadExplosionFx(FxPool& pool) {
    Candy::PreloadExplosionFx(pool);
    if (Core::ObjectPool* lines = pool.GetStripedCandyExplosionPool(direction)) {
        lines->PreloadObject();
    }
}

} // namespace Lumora::Game::Common
