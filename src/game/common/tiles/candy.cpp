/*
 * Makes a candy answer for its own blast, match, effect and goal. ExplodeInto both fires the
 * "Kill" trigger and lists the candy, and the Explodes queries run it to get that list. The effect
 * pool and the goal counter are both chosen by color.
 */
#include "game/common/tiles/candy.h"

#include "core/object_pool.h"
#include "engine/animator.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/state/game_state.h"

#include <algorithm>

namespace Lumora::Game::Common {

void Candy::ExplodeInto(std::vector<GameObject*>& reached) {
    if (gameObject().activeInHierarchy()) {
        // The object's own animator comes first, as the search through the children would find it.
        Engine::Animator* animator = OwnAnimator();
        if (animator == nullptr) {
            animator = gameObject().GetComponentInChildren<Engine::Animator>();
        }
        if (animator != nullptr) {
            animator->SetTrigger("Kill");
        }
    }
    // An inactive object, or one without an animator, skips only the animation; it still joins the
    // list.
    reached.push_back(&gameObject());
}

std::vector<Engine::GameObject*> Candy::GetTilesInMatch() {
    return Itself();
}

void Candy::ShowExplosionFx(FxPool& pool) {
    ShowEffectFrom(pool.GetCandyExplosionPool(color));
}

void Candy::PreloadExplosionFx(FxPool& pool) {
    if (Core::ObjectPool* effects = pool.GetCandyExplosionPool(color)) {
        effects->PreloadObject();
    }
}

void Candy::UpdateGameState(GameState& state) {
    state.AddCandy(color);
}

Engine::GameObject* Candy::GetLayerObjectFromPool(TilePool& /*tilePool*/) {
    return nullptr;
}

bool Candy::Explodes(const GameObject* tile) {
    std::vector<GameObject*> reached;
    return Explodes(tile, reached);
}

bool Candy::Explodes(const GameObject* tile, std::vector<GameObject*>& scratch) {
    scratch.clear();
    ExplodeInto(scratch);
    // The null test is needed because an overriding blast, such as a striped candy's, may list
    // null cells that a null tile would match.
    return tile != nullptr && std::find(scratch.begin(), scratch.end(), tile) != scratch.end();
}

} // namespace Lumora::Game::Common
