#include "core/object_pool.h"
#include "engine/game_object.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/tiles/tile.h"

#include <algorithm>
#include <vector>

namespace Lumora::Game::Common {

void GameBoard::PreloadParticleEffectsFor(const std::vector<Swap>& swaps) {
    if (fxPool == nullptr || !fxPool->AnyLinkedPoolPreloads()) {
        return;
    }
    // What was readied for the previous board goes back first, so the preload limits apply afresh.
    for (Core::ObjectPool* pool : fxPool->LinkedPools()) {
        pool->ReturnPreloadedObjects();
    }
    // A handful of swaps: a linear look-up beats hashing and keeps the search free of allocation once warm.
    std::vector<const GameObject*>& seen = preloadSeen_;
    seen.clear();
    for (const Swap& swap : swaps) {
        if (std::find(seen.begin(), seen.end(), swap.tileA.Get()) != seen.end()) {
            continue;
        }
        std::vector<Tile*>& matching = preloadTiles_;
        matching.clear();
        AppendTileComponentsThatWouldMatch(swap, ConsiderMatchMode::AllMatches, matching);
        for (Tile* component : matching) {
            if (component != nullptr) {
                component->PreloadExplosionFx(*fxPool);
            }
        }
        seen.push_back(swap.tileA.Get());
        seen.push_back(swap.tileB.Get());
    }
}

namespace {

// What the preload depends on besides the board: which pools serve which effect, and what each holds
// preloaded.
std::uint64_t PreloadChangesOf(const FxPool& fxPool) {
    std::uint64_t changes = fxPool.TablesVersion() << 32;
    for (const Core::ObjectPool* pool : fxPool.LinkedPools()) {
        changes += pool->PreloadChanges();
    }
    return changes;
}

} // namespace

void GameBoard::PreloadParticleEffectsForCurrentBoard() {
    // Effects whose pictures are all at hand need no readying: the board is not even searched.
    if (fxPool == nullptr || !fxPool->AnyLinkedPoolPreloads()) {
        return;
    }
    if (preloadedVersion_ == boardVersion_ && preloadedPoolChanges_ == PreloadChangesOf(*fxPool)) {
        return;
    }
    PreloadParticleEffectsFor(SearchPossibleSwaps());
    preloadedVersion_ = boardVersion_;
    preloadedPoolChanges_ = PreloadChangesOf(*fxPool);
}

} // namespace Lumora::Game::Common
