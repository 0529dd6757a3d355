#pragma once

#include "engine/component.h"
#include "game/common/vocabulary/enums.h"

#include <array>
#include <vector>

namespace Lumora::Core {
class ObjectPool;
}

namespace Lumora::Game::Common {

// The pools of effects. Links are set up with the scene before the object first becomes active; the
// lookup tables are built from them then. Getters may answer null (a kind without an effect, or a
// link the scene leaves out): callers check.
class FxPool : public Engine::Component {
public:
    using ObjectPool = Core::ObjectPool;

    ObjectPool* spawnParticles = nullptr;
    ObjectPool* blueCandyExplosion = nullptr;
    ObjectPool* greenCandyExplosion = nullptr;
    ObjectPool* orangeCandyExplosion = nullptr;
    ObjectPool* purpleCandyExplosion = nullptr;
    ObjectPool* redCandyExplosion = nullptr;
    ObjectPool* yellowCandyExplosion = nullptr;
    ObjectPool* horizontalStripedCandyExplosion = nullptr;
    ObjectPool* verticalStripedCandyExplosion = nullptr;
    ObjectPool* wrappedCandyExplosion = nullptr;
    ObjectPool* colorBombExplosion = nullptr;
    ObjectPool* honeyExplosion = nullptr;
    ObjectPool* iceExplosion = nullptr;
    ObjectPool* jellyExplosion = nullptr;
    ObjectPool* woodenCrateExplosion = nullptr;
    ObjectPool* sandExplosion = nullptr;
    ObjectPool* collectableExplosion = nullptr;
    ObjectPool* complimentTextPool = nullptr;

    ObjectPool* GetCandyExplosionPool(CandyColor color) const;
    ObjectPool* GetStripedCandyExplosionPool(StripeDirection direction) const;
    // Water shows the jelly explosion; None has none.
    ObjectPool* GetElementExplosion(ElementType element) const;
    // Wooden crates and sand have one; unbreakable blocks and pot sprouts none.
    ObjectPool* GetSpecialBlockExplosion(SpecialBlockType block) const;

    // Every linked pool once, in link order: the board hands back and preloads effects through it on
    // each new set of possible moves, so it is gathered once rather than searched for.
    const std::vector<ObjectPool*>& LinkedPools() const { return linkedPools; }
    // Whether a preload could ready or give back anything: false when every linked pool's pictures come
    // with its copies and none holds readied ones, which spares the board the search a preload starts with.
    bool AnyLinkedPoolPreloads() const;

    void BuildLookupTables();
    // Goes up with every BuildLookupTables: which pool serves which effect may have changed.
    std::uint64_t TablesVersion() const { return tablesVersion_; }

protected:
    void Awake() override { BuildLookupTables(); }

private:
    std::array<ObjectPool*, CandyColorCount> candyExplosions{};
    std::uint64_t tablesVersion_ = 0;
    std::array<ObjectPool*, 5> elementExplosions{};
    // Three entries: PotSprout has none.
    std::array<ObjectPool*, 3> specialBlockExplosions{};
    std::vector<ObjectPool*> linkedPools;
};

} // namespace Lumora::Game::Common
