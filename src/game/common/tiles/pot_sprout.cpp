/*
 * Keeps a pot sprout out of explosions: its blast lists nothing, while a match list holds the
 * sprout itself, unlike the empty list of the SpecialBlock base.
 */
#include "game/common/tiles/pot_sprout.h"

#include <stdexcept>

namespace Lumora::Game::Common {

void PotSprout::ExplodeInto(std::vector<GameObject*>& /*reached*/) {}

std::vector<Engine::GameObject*> PotSprout::GetTilesInMatch() {
    return Itself();
}

void PotSprout::ShowExplosionFx(FxPool& /*pool*/) {
    throw std::logic_error("PotSprout::ShowExplosionFx is not supported: pot sprouts are never exploded");
}

// Does nothing instead of throwing, so preloading over mixed tiles need not single out sprouts.
void PotSprout::PreloadExplosionFx(FxPool& /*pool*/) {}

void PotSprout::UpdateGameState(GameState& /*state*/) {
    throw std::logic_error("PotSprout::UpdateGameState is not supported: pot sprouts are never exploded");
}

Engine::GameObject* PotSprout::GetLayerObjectFromPool(TilePool& /*tilePool*/) {
    throw std::logic_error("PotSprout::GetLayerObjectFromPool is not supported: pot sprouts have no layers");
}

} // namespace Lumora::Game::Common
