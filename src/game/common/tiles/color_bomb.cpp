/*
 * Builds a colour bomb's blast and its match from one helper, which lists the board's candies of
 * the most frequent colour and then the bomb. The effect comes from a single pool and plays with a
 * sound.
 */
#include "game/common/tiles/color_bomb.h"

#include "core/object_pool.h"
#include "core/sound_manager.h"
#include "game/common/board/game_board.h"
#include "game/common/pools/fx_pool.h"

namespace Lumora::Game::Common {

void ColorBomb::AppendCandiesOfMostFrequentColor(std::vector<GameObject*>& reached) {
    // Without a board there is no colour to ask for, so the list is the bomb alone.
    if (board != nullptr) {
        board->AppendTilesWithCandyOfColor(board->GetColorWithMostCandies(), reached);
    }
    reached.push_back(&gameObject());
}

void ColorBomb::ExplodeInto(std::vector<GameObject*>& reached) {
    AppendCandiesOfMostFrequentColor(reached);
}

std::vector<Engine::GameObject*> ColorBomb::GetTilesInMatch() {
    std::vector<GameObject*> reached;
    AppendCandiesOfMostFrequentColor(reached);
    return reached;
}

void ColorBomb::ShowExplosionFx(FxPool& pool) {
    ShowEffectFrom(pool.colorBombExplosion);
    Core::SoundManager::Instance().Play("ColorBomb");
}

void ColorBomb::PreloadExplosionFx(FxPool& pool) {
    // Checked here because the pool is used directly; ShowEffectFrom does its own null check.
    if (pool.colorBombExplosion != nullptr) {
        pool.colorBombExplosion->PreloadObject();
    }
}

void ColorBomb::UpdateGameState(GameState& /*state*/) {}

Engine::GameObject* ColorBomb::GetLayerObjectFromPool(TilePool& /*tilePool*/) {
    return nullptr;
}

} // namespace Lumora::Game::Common
