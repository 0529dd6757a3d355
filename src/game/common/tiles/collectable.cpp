/*
 * Keeps collectables inert in explosions: the blast lists nothing, no effect or goal count
 * follows, and a match brings in only the object itself.
 */
#include "game/common/tiles/collectable.h"

namespace Lumora::Game::Common {

void Collectable::ExplodeInto(std::vector<GameObject*>& /*reached*/) {}

std::vector<Engine::GameObject*> Collectable::GetTilesInMatch() {
    return Itself();
}

void Collectable::ShowExplosionFx(FxPool& /*pool*/) {}

void Collectable::PreloadExplosionFx(FxPool& /*pool*/) {}

void Collectable::UpdateGameState(GameState& /*state*/) {}

Engine::GameObject* Collectable::GetLayerObjectFromPool(TilePool& /*tilePool*/) {
    return nullptr;
}

} // namespace Lumora::Game::Common
