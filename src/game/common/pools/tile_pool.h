#pragma once

#include "engine/component.h"
#include "game/common/vocabulary/enums.h"

#include <array>

namespace Lumora::Core {
class LayeredObjectPool;
class ObjectPool;
} // namespace Lumora::Core

namespace Lumora::Game::Common {

// The pools of tiles, elements and background cells, by kind and colour. The links are set up with
// the scene before the object first becomes active; the lookup tables are built from them then.
//
// A getter whose pool is not linked raises PoolError (after logging it): asking for a pool the scene
// lacks is a fault of the set-up that no caller can work around.
class TilePool : public Engine::Component {
public:
    using ObjectPool = Core::ObjectPool;
    using LayeredObjectPool = Core::LayeredObjectPool;

    ObjectPool* blueCandyPool = nullptr;
    ObjectPool* greenCandyPool = nullptr;
    ObjectPool* orangeCandyPool = nullptr;
    ObjectPool* purpleCandyPool = nullptr;
    ObjectPool* redCandyPool = nullptr;
    ObjectPool* yellowCandyPool = nullptr;
    ObjectPool* blueHorizontalStripedCandyPool = nullptr;
    ObjectPool* greenHorizontalStripedCandyPool = nullptr;
    ObjectPool* orangeHorizontalStripedCandyPool = nullptr;
    ObjectPool* purpleHorizontalStripedCandyPool = nullptr;
    ObjectPool* redHorizontalStripedCandyPool = nullptr;
    ObjectPool* yellowHorizontalStripedCandyPool = nullptr;
    ObjectPool* blueVerticalStripedCandyPool = nullptr;
    ObjectPool* greenVerticalStripedCandyPool = nullptr;
    ObjectPool* orangeVerticalStripedCandyPool = nullptr;
    ObjectPool* purpleVerticalStripedCandyPool = nullptr;
    ObjectPool* redVerticalStripedCandyPool = nullptr;
    ObjectPool* yellowVerticalStripedCandyPool = nullptr;
    ObjectPool* blueWrappedCandyPool = nullptr;
    ObjectPool* greenWrappedCandyPool = nullptr;
    ObjectPool* orangeWrappedCandyPool = nullptr;
    ObjectPool* purpleWrappedCandyPool = nullptr;
    ObjectPool* redWrappedCandyPool = nullptr;
    ObjectPool* yellowWrappedCandyPool = nullptr;
    ObjectPool* colorBombCandyPool = nullptr;
    LayeredObjectPool* honeyPool = nullptr;
    LayeredObjectPool* icePool = nullptr;
    LayeredObjectPool* jellyPool = nullptr;
    LayeredObjectPool* waterPool = nullptr;
    LayeredObjectPool* woodenCratePool = nullptr;
    LayeredObjectPool* sandPool = nullptr;
    LayeredObjectPool* unbreakablePool = nullptr;
    LayeredObjectPool* potSproutPool = nullptr;
    ObjectPool* beachBallPool = nullptr;
    ObjectPool* floatyUnicornPool = nullptr;
    ObjectPool* potFlowerPool = nullptr;
    ObjectPool* lightBgTilePool = nullptr;
    ObjectPool* darkBgTilePool = nullptr;

    ObjectPool* GetCandyPool(CandyColor color) const;
    // The horizontal list for Horizontal, the vertical one otherwise.
    ObjectPool* GetStripedCandyPool(StripeDirection direction, CandyColor color) const;
    ObjectPool* GetWrappedCandyPool(CandyColor color) const;
    ObjectPool* GetColorBombPool() const;
    ObjectPool* GetCollectablePool(CollectableType collectable) const;
    // "no object pool for special block type {0}" for a kind without a pool.
    LayeredObjectPool* GetSpecialBlockPool(SpecialBlockType block) const;
    // "no object pool for element {0}" for a kind without a pool (None among them).
    LayeredObjectPool* GetElementPool(ElementType elementType) const;
    ObjectPool* GetLightBackgroundPool() const;
    ObjectPool* GetDarkBackgroundPool() const;

    // Rebuilds the lookup tables from the links; Awake does it, a scene that relinks calls it again.
    void BuildLookupTables();

protected:
    void Awake() override { BuildLookupTables(); }

private:
    std::array<ObjectPool*, CandyColorCount> candies{};
    std::array<ObjectPool*, CandyColorCount> horizontalStripedCandies{};
    std::array<ObjectPool*, CandyColorCount> verticalStripedCandies{};
    std::array<ObjectPool*, CandyColorCount> wrappedCandies{};
    std::array<LayeredObjectPool*, 4> specialBlocksByLayers{};
    std::array<LayeredObjectPool*, 5> elementsByLayers{};
    std::array<ObjectPool*, 3> collectables{};
};

} // namespace Lumora::Game::Common
