#pragma once

#include "core/pooled_object.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "game/common/board/ihighlightable.h"
#include "game/common/tiles/tile_handle.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Lumora::Assets {
class LoadAssetSlot;
}

namespace Lumora::Core {
class ObjectPool;
class PooledObject;
} // namespace Lumora::Core

namespace Lumora::Engine {
class Animator;
class Collider2D;
class Sprite;
} // namespace Lumora::Engine

namespace Lumora::Game::Common {

class Candy;
class Collectable;
class FxPool;
class GameBoard;
class GameState;
class SpecialBlock;
class StripedCandy;
class TilePool;

// The concrete class of a tile, fixed by its constructor, so that the board's hot paths ask a flag
// instead of casting.
enum class TileKind : std::uint8_t {
    Candy,
    StripedCandy,
    WrappedCandy,
    ColorBomb,
    WoodenCrate,
    Sand,
    Unbreakable,
    PotSprout,
    Collectable,
    PotFlower,
};

// The class names the scenario protocol reports ("Candy", "WoodenCrate", ...).
constexpr std::string_view TileKindName(TileKind kind) {
    switch (kind) {
    case TileKind::Candy:
        return "Candy";
    case TileKind::StripedCandy:
        return "StripedCandy";
    case TileKind::WrappedCandy:
        return "WrappedCandy";
    case TileKind::ColorBomb:
        return "ColorBomb";
    case TileKind::WoodenCrate:
        return "WoodenCrate";
    case TileKind::Sand:
        return "Sand";
    case TileKind::Unbreakable:
        return "Unbreakable";
    case TileKind::PotSprout:
        return "PotSprout";
    case TileKind::Collectable:
        return "Collectable";
    case TileKind::PotFlower:
        return "PotFlower";
    }
    return "Tile";
}

// What occupies a board cell: a candy, a special candy, a special block or a collectable. The board
// asks every occupant the same questions through the virtual operations below; tile objects come
// from pools and go back to them.
//
// Templates add the tile component after the object's sprite and asset slot: the tile finds them
// once, when it wakes. Each time its pool lends it, a tile forgets its previous cell and goes back to
// the layers its template gave it, so that no earlier use shows through (the board then sets what the
// new cell needs).
class Tile : public Engine::Component, public IHighlightable, public Core::PoolLendListener {
public:
    using GameObject = Engine::GameObject;

    GameBoard* board = nullptr;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Loses one layer per hit instead of all at once.
    bool IsLayered = false;
    // Whether explosions may take the tile off; a value of the template.
    bool destructable = true;
    // The slot that loads the tile's picture asynchronously, or null when the picture is its own.
    Assets::LoadAssetSlot* loadAssetSlotComponent = nullptr;

    int Layer() const { return _currentLayer; }
    void SetLayer(int value) { _currentLayer = value; }
    bool HasLayersToSpawn() const { return _currentLayer > 0; }

    // ---- virtual operations, in slot order ----
    // Moves the first sprite of the tile (or of its loaded visual) to the "Highlighted" sorting layer,
    // once the visual exists.
    void Highlight() override;
    // Back to the default sorting layer.
    void Unhighlight() override;
    // The tiles this tile's blast destroys, itself included when it is destroyed; may hold nulls.
    std::vector<GameObject*> Explode();
    // The same tiles appended to `reached`: explosions walk blasts into buffers they keep.
    virtual void ExplodeInto(std::vector<GameObject*>& reached) = 0;
    // The tiles this tile brings into a match it takes part in; may hold nulls.
    virtual std::vector<GameObject*> GetTilesInMatch() = 0;
    virtual void ShowExplosionFx(FxPool& pool) = 0;
    // Makes sure an effect object is ready in its pool before it is needed.
    virtual void PreloadExplosionFx(FxPool& pool) = 0;
    // Adds this tile's destruction to the game's counters.
    virtual void UpdateGameState(GameState& state) = 0;
    // The object that shows this tile with its current Layer, or null.
    virtual GameObject* GetLayerObjectFromPool(TilePool& tilePool) = 0;
    // (enable and disable hooks: OnEnable, OnDisable)
    virtual bool CanContainWater() const { return true; }
    virtual bool CanCreatePotFlower() const { return false; }

    // ---- non-virtual operations ----
    void UpdateLayer();
    bool IsAsyncAndLoaded() const;
    // The visual the asset slot has loaded, or null.
    GameObject* LoadedObject() const;
    // At once on the tile's own object, or, with an asset slot, on the loaded visual once it exists.
    void RunAfterLoading(std::function<void(GameObject&)> action);
    // Whether the shape hit by a pick belongs to this tile.
    bool UsesCollider(const Engine::Collider2D* shape) const;
    // The component on the loaded visual when the tile is asynchronously loaded, else on its own object.
    template <typename T> T* GetChildComponent() const;
    template <typename T> T* GetTileComponent() const { return gameObject().GetComponent<T>(); }

    void OnLentFromPool() override;
    // The pooled-object component of the tile's object, or null when no pool made it; looked up once.
    Core::PooledObject* Pooled();
    // The animator on the tile's own object, or null; looked up until found.
    Engine::Animator* OwnAnimator();
    // A handle on this tile's current loan.
    TileHandle Handle() const { return TileHandle(const_cast<GameObject*>(&gameObject())); }

    // ---- kind queries, free of casts ----
    TileKind Kind() const { return kind_; }
    // Plain, striped and wrapped candies; colour bombs are not candies.
    bool IsCandy() const {
        return kind_ == TileKind::Candy || kind_ == TileKind::StripedCandy || kind_ == TileKind::WrappedCandy;
    }
    bool IsPlainCandy() const { return kind_ == TileKind::Candy; }
    bool IsStripedCandy() const { return kind_ == TileKind::StripedCandy; }
    bool IsWrappedCandy() const { return kind_ == TileKind::WrappedCandy; }
    bool IsColorBomb() const { return kind_ == TileKind::ColorBomb; }
    // Striped and wrapped candies and colour bombs.
    bool IsSpecialCandy() const { return IsStripedCandy() || IsWrappedCandy() || IsColorBomb(); }
    bool IsSpecialBlock() const {
        return kind_ == TileKind::WoodenCrate || kind_ == TileKind::Sand || kind_ == TileKind::Unbreakable ||
               kind_ == TileKind::PotSprout;
    }
    bool IsCollectable() const { return kind_ == TileKind::Collectable || kind_ == TileKind::PotFlower; }
    // Null when the tile is not of that family.
    Candy* AsCandy();
    const Candy* AsCandy() const;
    StripedCandy* AsStripedCandy();
    SpecialBlock* AsSpecialBlock();
    const SpecialBlock* AsSpecialBlock() const;
    Collectable* AsCollectable();
    const Collectable* AsCollectable() const;

protected:
    explicit Tile(TileKind kind) : kind_(kind) {}

    void Awake() override;
    // Puts back the alpha, scale and rotation that animations may have changed.
    void OnEnable() override;
    void OnDisable() override;

    // The tile object itself, as a one-entry list.
    std::vector<GameObject*> Itself() { return {&gameObject()}; }
    // Takes one effect object from `pool` (when there is a pool) and puts it at the tile's position.
    void ShowEffectFrom(Core::ObjectPool* pool) const;

    std::int32_t _currentLayer = 0;

private:
    void ResetLook();

    Engine::Sprite* ownSprite_ = nullptr;
    // A pool adds its component to a copy once and for good.
    Core::PooledObject* pooled_ = nullptr;
    // Components stay on their object for its whole life, so once found they are kept.
    Engine::Animator* ownAnimator_ = nullptr;
    std::int32_t templateLayer_ = 0;
    bool templateIsLayered_ = false;
    bool templateKept_ = false;
    TileKind kind_;
};

template <typename T> T* Tile::GetChildComponent() const {
    if (IsAsyncAndLoaded()) {
        return LoadedObject()->template GetComponent<T>();
    }
    return gameObject().GetComponent<T>();
}

} // namespace Lumora::Game::Common
