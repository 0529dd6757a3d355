/*
 * Builds the block of nine cells a wrapped candy reaches, for both explosion and match queries,
 * and adds its own effect and sound to the base candy's. Both queries share AppendSquare, so they
 * agree.
 */
#include "game/common/tiles/wrapped_candy.h"

#include "core/object_pool.h"
#include "core/sound_manager.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/fx_pool.h"

namespace Lumora::Game::Common {

void WrappedCandy::AppendSquare(std::vector<GameObject*>& out) const {
    // Off a board there are no neighbours, so the result is just itself.
    if (board == nullptr) {
        out.push_back(const_cast<GameObject*>(&gameObject()));
        return;
    }
    // The dy loop is outermost, so entries come row by row, with (x, y) fifth of nine.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            out.push_back(board->GetTile(x + dx, y + dy));
        }
    }
}

void WrappedCandy::ExplodeInto(std::vector<GameObject*>& reached) {
    AppendSquare(reached);
}

std::vector<Engine::GameObject*> WrappedCandy::GetTilesInMatch() {
    std::vector<GameObject*> square;
    AppendSquare(square);
    return square;
}

void WrappedCandy::ShowExplosionFx(FxPool& pool) {
    Candy::ShowExplosionFx(pool);
    ShowEffectFrom(pool.wrappedCandyExplosion);
    Core::SoundManager::Instance().Play("CandyWrap");
}

void WrappedCandy::PreloadExplosionFx(FxPool& pool) {
    Candy::PreloadExplosionFx(pool);
    if (pool.wrappedCandyExplosion != nullptr) {
        pool.wrappedCandyExplosion->PreloadObject();
    }
}

} // namespace Lumora::Game::Common
