#include "game/common/tiles/color_bomb.h"

#include "core/object_pool.h"
#include "core/sound_manager.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/fx_pool.h"

namespace Lumora::Game::Common {

std::vector<Engine::GameObject*> ColorBomb::CandiesOfMostFrequentColor() {
    std::vector<GameObject*> reached;
    if (board != nullptr) {
        reached = board->GetTilesWithCandyOfColor(board->GetColorWithMostCandies());
    }
    reached.push_back(&gameObject());
    return reached;
}

std::vector<Engine::GameObject*> ColorBomb::Explode() {
    return CandiesOfMostFrequentColor();
}

std::vector<Engine::GameObject*> ColorBomb::GetTilesInMatch() {
    return CandiesOfMostFrequentColor();
}

void ColorBomb::ShowExplosionFx(FxPool& pool) {
    ShowEffectFrom(pool.colorBombExplosion);
    Core::SoundManager::Instance().Play("ColorBomb");
}

void ColorBomb::PreloadExplosionFx(FxPool& pool) {
    if (pool.colorBombExplosion != nullptr) {
        pool.colorBombExplosion->PreloadObject();
    }
}

void ColorBomb::UpdateGameState(GameState& /*state*/) {}

Engine::GameObject* ColorBomb::GetLayerObjectFromPool(TilePool& /*tilePool*/) {
    return nullptr;
}

} // namespace Lumora::Game::Common
