/*
 * Holds the behaviour tiles share: finding their components, resetting between pool loans, losing
 * layers, changing sorting layer and casting by kind. Awake looks up the asset slot and sprite,
 * and the other methods work from those pointers. With a slot, the picture lives on a separately
 * loaded object, so sorting changes and collider checks go to that object once it exists.
 */
#include "game/common/tiles/tile.h"

#include "assets/load_asset_slot.h"
#include "core/object_pool.h"
#include "engine/animator.h"
#include "engine/collider2d.h"
#include "engine/sprite.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/special_block.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/vocabulary/layer_sorting_names.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Lumora::Game::Common {

std::vector<Engine::GameObject*> Tile::Explode() {
    std::vector<GameObject*> reached;
    // Each call makes a fresh list; ExplodeInto appends to the caller's buffer and does not clear
    // it.
    ExplodeInto(reached);
    return reached;
}

namespace {

void MoveFirstSpriteToLayer(Engine::GameObject& object, std::string_view layerName) {
    if (auto* sprite = object.GetComponentInChildren<Engine::Sprite>(true)) {
        sprite->sortingLayerName = std::string(layerName);
    }
}

} // namespace

void Tile::Awake() {
    loadAssetSlotComponent = gameObject().GetComponent<Assets::LoadAssetSlot>();
    ownSprite_ = gameObject().GetComponent<Engine::Sprite>();
}

void Tile::OnEnable() {
    ResetLook();
}

void Tile::OnDisable() {
    ResetLook();
}

void Tile::ResetLook() {
    // Null for a tile whose picture comes through an asset slot, since its own object then has no
    // sprite.
    if (ownSprite_ != nullptr) {
        ownSprite_->color = ownSprite_->color.WithAlpha(1.0f);
    }
    transform().SetLocalScale(Engine::Vector3::One());
    transform().SetLocalRotation(0.0f);
}

void Tile::Highlight() {
    RunAfterLoading(
        [](GameObject& object) { MoveFirstSpriteToLayer(object, LayerSortingNames::HIGHLIGHTED); });
}

void Tile::Unhighlight() {
    RunAfterLoading([](GameObject& object) { MoveFirstSpriteToLayer(object, LayerSortingNames::DEFAULT); });
}

void Tile::OnLentFromPool() {
    // The first loan finds the fields as the template set them.
    if (!templateKept_) {
        templateLayer_ = _currentLayer;
        templateIsLayered_ = IsLayered;
        templateKept_ = true;
    }
    // Only the cell and the layers are reset. destructable, and a subclass's colour or type, keep
    // the values they had.
    board = nullptr;
    x = 0;
    y = 0;
    _currentLayer = templateLayer_;
    IsLayered = templateIsLayered_;
}

void Tile::UpdateLayer() {
    // A layered tile goes from 3 to 2 and stops at 0; one that is not layered drops from 3 to 0 at
    // once.
    _currentLayer = IsLayered ? std::max(0, _currentLayer - 1) : 0;
}

Engine::GameObject* Tile::LoadedObject() const {
    return loadAssetSlotComponent != nullptr ? loadAssetSlotComponent->GetLoadedObject() : nullptr;
}

bool Tile::IsAsyncAndLoaded() const {
    return LoadedObject() != nullptr;
}

void Tile::RunAfterLoading(std::function<void(GameObject&)> action) {
    if (loadAssetSlotComponent == nullptr) {
        action(gameObject());
        return;
    }
    // The action may run after this call has returned, so it must not hold references to the
    // caller's locals.
    loadAssetSlotComponent->RunAfterLoading(std::move(action));
}

Core::PooledObject* Tile::Pooled() {
    if (pooled_ == nullptr) {
        // Only a found component is kept; while there is none, each call searches again.
        pooled_ = gameObject().GetComponent<Core::PooledObject>();
    }
    return pooled_;
}

Engine::Animator* Tile::OwnAnimator() {
    if (ownAnimator_ == nullptr) {
        ownAnimator_ = gameObject().GetComponent<Engine::Animator>();
    }
    return ownAnimator_;
}

bool Tile::UsesCollider(const Engine::Collider2D* shape) const {
    if (shape == nullptr) {
        return false;
    }
    // A loaded visual carries the collider itself, so the shape's owner is compared with the
    // visual and not with the tile object.
    const GameObject* owner = IsAsyncAndLoaded() ? LoadedObject() : &gameObject();
    return &shape->gameObject() == owner;
}

void Tile::ShowEffectFrom(Core::ObjectPool* pool) const {
    if (pool == nullptr) {
        return;
    }
    if (GameObject* effect = pool->GetObject(0)) {
        effect->transform().SetPosition(transform().position());
    }
}

Candy* Tile::AsCandy() {
    // The cast is unchecked and rests on kind_, so a class that passes a candy kind to the
    // constructor must derive from Candy. The casts below follow the same rule for their families.
    return IsCandy() ? static_cast<Candy*>(this) : nullptr;
}

const Candy* Tile::AsCandy() const {
    return IsCandy() ? static_cast<const Candy*>(this) : nullptr;
}

StripedCandy* Tile::AsStripedCandy() {
    return IsStripedCandy() ? static_cast<StripedCandy*>(this) : nullptr;
}

SpecialBlock* Tile::AsSpecialBlock() {
    return IsSpecialBlock() ? static_cast<SpecialBlock*>(this) : nullptr;
}

const SpecialBlock* Tile::AsSpecialBlock() const {
    return IsSpecialBlock() ? static_cast<const SpecialBlock*>(this) : nullptr;
}

Collectable* Tile::AsCollectable() {
    return IsCollectable() ? static_cast<Collectable*>(this) : nullptr;
}

const Collectable* Tile::AsCollectable() const {
    return IsCollectable() ? static_cast<const Collectable*>(this) : nullptr;
}

} // namespace Lumora::Game::Common
