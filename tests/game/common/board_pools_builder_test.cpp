/*
 * Checks the tile and effect pools that BuildBoardPools sets up: what their objects carry, how
 * reused objects start out, and how many copies are planned for a board size. Each test that needs
 * pools builds a fresh set on a new board object, then borrows through GetObject and reads the
 * components of what it was lent. The reuse tests change a borrowed object, return it and borrow
 * again, and need the same object back for their checks to count. The sizing tests read the
 * computed sizes directly or call Initialize themselves before counting stored copies.
 */
#include "core/auto_kill_pooled.h"
#include "core/layered_object_pool.h"
#include "core/object_pool.h"
#include "engine/animator.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/particle_effect.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "game/common/board/cell_highlight.h"
#include "game/common/pools/board_pools_builder.h"
#include "game/common/pools/fx_pool.h"
#include "game/common/pools/tile_pool.h"
#include "game/common/tile_family_fixture.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/special_block.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/tile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Lumora::Game::Common::Testing {
namespace {

using Core::LayeredObjectPool;
using Core::ObjectPool;
using Engine::GameObject;

class BoardPoolsBuilderTest : public TileFamilyTest {
protected:
    // Each call makes its own board object in the fixture's scene. Four cells are enough for tests
    // that only look at single objects; tests about sizes pass their own options.
    BoardPools Build(const BoardPoolsOptions& options = BoardPoolsOptions::ForBoard(2, 2)) {
        return BuildBoardPools(scene.CreateObject("Board"), options);
    }

    // A missing sprite becomes a text that matches no picture path, so the comparison fails with a
    // readable message instead of a null dereference.
    static std::string Picture(const GameObject* object) {
        const auto* sprite = object->GetComponent<Engine::Sprite>();
        return sprite != nullptr ? sprite->sprite : std::string("<no sprite>");
    }
};

// What every tile template carries: the tag the input picks, a one-cell collider, an animator.
void ExpectTileLook(const GameObject& tile, const std::string& what) {
    EXPECT_EQ(tile.tag, "Tile") << what;
    ASSERT_NE(tile.GetComponent<Engine::Animator>(), nullptr) << what;
    const auto* collider = tile.GetComponent<Engine::BoxCollider2D>();
    ASSERT_NE(collider, nullptr) << what;
    EXPECT_FLOAT_EQ(collider->size().x, 1.3f) << what;
    EXPECT_FLOAT_EQ(collider->size().y, 1.3f) << what;
}

TEST_F(BoardPoolsBuilderTest, CandyTemplatesCarryTheirColourDirectionAndPicture) {
    BoardPools pools = Build();
    TilePool& tiles = *pools.tilePool;
    struct Case {
        ObjectPool* pool;
        TileKind kind;
        CandyColor color;
        std::string picture;
    };
    // The cases sample the plain, striped and wrapped forms in several colours, so a pool joined
    // to the wrong template shows up here as a wrong kind, colour or picture.
    const std::vector<Case> cases = {
        {tiles.redCandyPool, TileKind::Candy, CandyColor::Red, "Tiles/candy_red"},
        {tiles.blueCandyPool, TileKind::Candy, CandyColor::Blue, "Tiles/candy_blue"},
        {tiles.redHorizontalStripedCandyPool, TileKind::StripedCandy, CandyColor::Red, "Tiles/striped_h_red"},
        {tiles.greenVerticalStripedCandyPool, TileKind::StripedCandy, CandyColor::Green,
         "Tiles/striped_v_green"},
        {tiles.purpleWrappedCandyPool, TileKind::WrappedCandy, CandyColor::Purple, "Tiles/wrapped_purple"},
    };
    for (const Case& c : cases) {
        GameObject* object = c.pool->GetObject();
        ExpectTileLook(*object, c.picture);
        EXPECT_EQ(Picture(object), c.picture);
        // AsCandy is expected to answer for striped and wrapped candies as well as plain ones;
        // Kind() then tells the three apart.
        const Candy* candy = object->GetComponent<Tile>()->AsCandy();
        ASSERT_NE(candy, nullptr) << c.picture;
        EXPECT_EQ(candy->Kind(), c.kind) << c.picture;
        EXPECT_EQ(candy->color, c.color) << c.picture;
        EXPECT_TRUE(candy->destructable) << c.picture;
    }
    // Direction belongs to StripedCandy, so it is read outside the shared loop. Nothing was
    // returned above, so this takes another copy from the same pool.
    EXPECT_EQ(tiles.redHorizontalStripedCandyPool->GetObject()->GetComponent<StripedCandy>()->direction,
              StripeDirection::Horizontal);
    EXPECT_EQ(tiles.redVerticalStripedCandyPool->GetObject()->GetComponent<StripedCandy>()->direction,
              StripeDirection::Vertical);
    GameObject* bomb = tiles.colorBombCandyPool->GetObject();
    ExpectTileLook(*bomb, "colour bomb");
    EXPECT_TRUE(bomb->GetComponent<Tile>()->IsColorBomb());
}

TEST_F(BoardPoolsBuilderTest, BlockTemplatesShowTheirLayerAndOnlyCratesAndSandBreak) {
    BoardPools pools = Build();
    TilePool& tiles = *pools.tilePool;
    struct Case {
        LayeredObjectPool* pool;
        SpecialBlockType type;
        const char* name;
        bool destructable;
    };
    const std::vector<Case> cases = {
        {tiles.woodenCratePool, SpecialBlockType::WoodenCrate, "crate", true},
        {tiles.sandPool, SpecialBlockType::Sand, "sand", true},
        {tiles.unbreakablePool, SpecialBlockType::Unbreakable, "unbreakable", false},
        {tiles.potSproutPool, SpecialBlockType::PotSprout, "pot_sprout", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.pool->LayerCount(), 5) << c.name;
        // Six requests go to five layers: layer 0 must be answered too, with the picture of layer
        // 1. For crates, max(1, 0) gives Tiles/crate_1, while layer 5 gives Tiles/crate_5.
        for (int layer = 0; layer <= 5; ++layer) {
            GameObject* object = c.pool->GetObject(layer);
            ASSERT_NE(object, nullptr) << c.name << " " << layer;
            const std::string picture =
                "Tiles/" + std::string(c.name) + "_" + std::to_string(std::max(1, layer));
            ExpectTileLook(*object, picture);
            EXPECT_EQ(Picture(object), picture);
            const SpecialBlock* block = object->GetComponent<Tile>()->AsSpecialBlock();
            ASSERT_NE(block, nullptr) << picture;
            EXPECT_EQ(block->type, c.type) << picture;
            EXPECT_EQ(block->destructable, c.destructable) << picture;
            EXPECT_FALSE(block->IsLayered) << picture;
        }
    }
    // Spreading sand is the pool's layer-1 object as it is: it must break at the first hit.
    const Tile* sand = tiles.sandPool->GetObject(1)->GetComponent<Tile>();
    EXPECT_LE(sand->Layer(), 1);
}

TEST_F(BoardPoolsBuilderTest, ALentTileForgetsItsPreviousCellAndLayers) {
    BoardPools pools = Build();
    LayeredObjectPool& crates = *pools.tilePool->woodenCratePool;
    GameObject* object = crates.GetObject(3);
    auto* crate = object->GetComponent<Tile>();
    // The cell, the flag and the layer are all moved away from their lent values, so a field that
    // isn't reset shows up below.
    crate->x = 4;
    crate->y = 7;
    crate->IsLayered = true;
    crate->SetLayer(1);
    // The object was borrowed at layer 3 but is returned with 0 and shows layer 1. It must still
    // go back to the copies for layer 3, where the next request finds it.
    crates.ReturnObject(object, 0);

    // Only the very same object proves a reset; another copy would hold fresh values anyway.
    ASSERT_EQ(crates.GetObject(3), object);

    EXPECT_EQ(crate->x, 0);
    EXPECT_EQ(crate->y, 0);
    EXPECT_EQ(crate->board, nullptr);
    EXPECT_EQ(crate->Layer(), 3);
    EXPECT_FALSE(crate->IsLayered);
}

TEST_F(BoardPoolsBuilderTest, ALentStripedCandyHasNoBlastRecordedYet) {
    BoardPools pools = Build();
    ObjectPool& stripes = *pools.tilePool->redHorizontalStripedCandyPool;
    GameObject* object = stripes.GetObject();
    auto* striped = object->GetComponent<StripedCandy>();
    striped->Explode();
    // The recorded blast must be non-empty first, or the check after the second borrowing would
    // prove nothing.
    ASSERT_FALSE(striped->cachedTiles.empty());
    stripes.ReturnObject(object);

    ASSERT_EQ(stripes.GetObject(), object);

    EXPECT_TRUE(striped->cachedTiles.empty());
}

TEST_F(BoardPoolsBuilderTest, CollectablesCannotBeBlownUp) {
    BoardPools pools = Build();
    TilePool& tiles = *pools.tilePool;
    const std::vector<std::pair<ObjectPool*, CollectableType>> cases = {
        {tiles.beachBallPool, CollectableType::BeachBall},
        {tiles.floatyUnicornPool, CollectableType::FloatyUnicorn},
        {tiles.potFlowerPool, CollectableType::PotFlower},
    };
    for (const auto& [pool, type] : cases) {
        GameObject* object = pool->GetObject();
        ExpectTileLook(*object, object->name);
        const Collectable* collectable = object->GetComponent<Tile>()->AsCollectable();
        ASSERT_NE(collectable, nullptr) << object->name;
        EXPECT_EQ(collectable->type, type) << object->name;
        EXPECT_FALSE(collectable->destructable) << object->name;
    }
    // The pot flower has a tile kind of its own besides its collectable type, so both are checked.
    EXPECT_EQ(tiles.potFlowerPool->GetObject()->GetComponent<Tile>()->Kind(), TileKind::PotFlower);
}

TEST_F(BoardPoolsBuilderTest, ElementsAndBackgroundsAreHighlightablePicturesWithoutTile) {
    BoardPools pools = Build();
    TilePool& tiles = *pools.tilePool;
    const std::vector<std::pair<GameObject*, std::string>> cases = {
        {tiles.icePool->GetObject(3), "Tiles/ice_3"},
        {tiles.honeyPool->GetObject(1), "Tiles/honey_1"},
        {tiles.jellyPool->GetObject(2), "Tiles/jelly_2"},
        {tiles.waterPool->GetObject(1), "Tiles/water_1"},
        {tiles.lightBgTilePool->GetObject(), "Tiles/bg_light"},
        {tiles.darkBgTilePool->GetObject(), "Tiles/bg_dark"},
    };
    // Input picks by the Tile tag, so these pictures must not carry it, and code asking them for a
    // Tile component must get null.
    for (const auto& [object, picture] : cases) {
        EXPECT_EQ(Picture(object), picture);
        EXPECT_NE(object->GetComponent<CellHighlight>(), nullptr) << picture;
        EXPECT_EQ(object->GetComponent<Tile>(), nullptr) << picture;
        EXPECT_NE(object->tag, "Tile") << picture;
    }
    EXPECT_LT(tiles.darkBgTilePool->GetObject()->GetComponent<Engine::Sprite>()->sortingOrder, -1);
}

TEST_F(BoardPoolsBuilderTest, EveryEffectGivesItselfBackWithinHalfASecond) {
    BoardPools pools = Build();
    FxPool& fx = *pools.fxPool;
    const std::vector<ObjectPool*> effects = {
        fx.spawnParticles,
        fx.blueCandyExplosion,
        fx.greenCandyExplosion,
        fx.orangeCandyExplosion,
        fx.purpleCandyExplosion,
        fx.redCandyExplosion,
        fx.yellowCandyExplosion,
        fx.horizontalStripedCandyExplosion,
        fx.verticalStripedCandyExplosion,
        fx.wrappedCandyExplosion,
        fx.colorBombExplosion,
        fx.honeyExplosion,
        fx.iceExplosion,
        fx.jellyExplosion,
        fx.woodenCrateExplosion,
        fx.sandExplosion,
        fx.collectableExplosion,
    };
    for (ObjectPool* pool : effects) {
        ASSERT_NE(pool, nullptr);
        GameObject* effect = pool->GetObject();
        const auto* killer = effect->GetComponent<Core::AutoKillPooled>();
        ASSERT_NE(killer, nullptr) << effect->name;
        EXPECT_GT(killer->time, 0.0f) << effect->name;
        EXPECT_LT(killer->time, 0.5f) << effect->name;
    }
    EXPECT_NE(fx.spawnParticles->GetObject()->GetComponent<Engine::ParticleEffect>(), nullptr);
    // Compliment texts must also return by themselves but are kept out of the list, since the
    // half-second bound isn't asked of them.
    ASSERT_NE(fx.complimentTextPool, nullptr);
    EXPECT_NE(fx.complimentTextPool->GetObject()->GetComponent<Core::AutoKillPooled>(), nullptr);
}

TEST_F(BoardPoolsBuilderTest, TheDisplayAddsItsBehaviourToComplimentTexts) {
    BoardPoolsOptions options = BoardPoolsOptions::ForBoard(1, 1);
    // The callback has to be in the options before Build runs. The text is then looked for on a
    // lent object, so it must have reached what the pool gives out.
    options.complimentTextBehaviour = [](GameObject& object) {
        object.AddComponent<Engine::Text>().text = "Good";
    };
    BoardPools pools = Build(options);

    const auto* text = pools.fxPool->complimentTextPool->GetObject()->GetComponent<Engine::Text>();

    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Good");
}

TEST_F(BoardPoolsBuilderTest, EveryLinkIsSetAndThePoolsAreChildrenOfTheirGroups) {
    BoardPools pools = Build();
    const std::vector<ObjectPool*> tileLinks = {
        pools.tilePool->blueCandyPool,      pools.tilePool->yellowWrappedCandyPool,
        pools.tilePool->colorBombCandyPool, pools.tilePool->potSproutPool,
        pools.tilePool->potFlowerPool,      pools.tilePool->darkBgTilePool,
    };
    for (ObjectPool* pool : tileLinks) {
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->gameObject().parent(), &pools.tilePool->gameObject());
    }
    // The vector serves both groups, and each query must replace its contents: added together, the
    // second count would be 56, not 18. That 18 fits the seventeen effects listed in the
    // half-second test plus the compliment texts. A pool added to either group changes these
    // totals.
    std::vector<ObjectPool*> all;
    pools.tilePool->gameObject().GetComponentsInChildren<ObjectPool>(all, true);
    EXPECT_EQ(all.size(), 38u);
    pools.fxPool->gameObject().GetComponentsInChildren<ObjectPool>(all, true);
    EXPECT_EQ(all.size(), 18u);
    EXPECT_TRUE(pools.tilePool->gameObject().activeSelf());
    EXPECT_TRUE(pools.fxPool->gameObject().activeSelf());
}

TEST_F(BoardPoolsBuilderTest, PoolsAreSizedFromTheBoardAndNotInitialisedYet) {
    BoardPools pools = Build(BoardPoolsOptions::ForBoard(3, 2));
    ObjectPool& candies = *pools.tilePool->redCandyPool;
    LayeredObjectPool& crates = *pools.tilePool->woodenCratePool;

    // No candy copy exists until Initialize runs. A 3 x 2 board has 6 cells, which gives 6 crates
    // per layer and 6 + 1 candies.
    EXPECT_EQ(candies.CreatedCopies(), 0);
    candies.Initialize();
    crates.Initialize();

    // A whole board of one kind, and the copy regeneration takes before it gives one back.
    EXPECT_EQ(candies.StoredCount(), 7u);
    // One copy per cell for each layer up to the fourth; the fifth is made when a level shows it.
    for (int layer = 0; layer < 5; ++layer) {
        EXPECT_EQ(crates.StoredCount(layer), 6u) << layer;
    }
    EXPECT_FALSE(crates.HasStack(5));
}

TEST_F(BoardPoolsBuilderTest, SizesForABoardOutsideTheLevelLimitsAreRefused) {
    // The limit holds for each side, not for the area: 65 x 1 is only 65 cells and is refused,
    // while the next test accepts 9 x 9 with 81.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{0, 9}, {9, 0}, {65, 1}, {-1, -1}}) {
        try {
            BoardPoolSizes::ForBoard(width, height);
            // This is reached only when nothing was thrown. An exception of another type isn't
            // caught here and fails the test as well.
            ADD_FAILURE() << width << " x " << height;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("each side must be between 1 and 64"),
                      std::string::npos);
        }
    }
}

TEST_F(BoardPoolsBuilderTest, LargerBoardsGetLargerPools) {
    const BoardPoolSizes small = BoardPoolSizes::ForBoard(5, 5);
    const BoardPoolSizes large = BoardPoolSizes::ForBoard(9, 9);
    // 81 cells give 82 tiles per kind with the spare one, and 41 backgrounds of each shade, half
    // of 81 rounded up, as on a chequered board. Line effects allow for every cell firing a line
    // of nine at once: 81 x 9 = 729 in each direction.
    EXPECT_EQ(large.tilesPerKind, 82);
    EXPECT_EQ(large.copiesPerLayer, 81);
    EXPECT_EQ(large.backgroundsEach, 41);
    EXPECT_EQ(large.lineExplosionsPerDirection, 81 * 9);
    EXPECT_LT(small.tilesPerKind, large.tilesPerKind);
    EXPECT_LT(small.spawnParticles, large.spawnParticles);
}

} // namespace
} // namespace Lumora::Game::Common::Testing
