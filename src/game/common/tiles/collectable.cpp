#include "game/common/tiles/collectable.h"

namespace Lumora::Game::Common {

std::vector<Engine::GameObject*> Collectable::Explode() {
    return {};
}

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
