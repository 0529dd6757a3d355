#include "game/common/tiles/wrapped_candy.h"

#include "core/object_pool.h"
#include "core/sound_manager.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/fx_pool.h"

namespace Lumora::Game::Common {

std::vector<Engine::GameObject*> WrappedCandy::Square() const {
    if (board == nullptr) {
        return {&gameObject()};
    }
    std::vector<GameObject*> square;
    square.reserve(9);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            square.push_back(board->GetTile(x + dx, y + dy));
        }
    }
    return square;
}

std::vector<Engine::GameObject*> WrappedCandy::Explode() {
    return Square();
}

std::vector<Engine::GameObject*> WrappedCandy::GetTilesInMatch() {
    return Square();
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
