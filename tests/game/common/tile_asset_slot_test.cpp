/*
 * Exercises candies whose picture is loaded through the asset catalog instead of being built with
 * the tile. The fixture registers the pictures and sets up a pool of red candies; a test takes one
 * and runs frames until its picture has arrived. Work requested earlier waits for the loaded
 * object, and giving the candy back to the pool drops both the picture and the waiting work.
 */
#include "assets/load_asset_slot.h"
#include "core/object_pool.h"
#include "engine/animator.h"
#include "engine/asset_catalog.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/sprite.h"
#include "game/common/tile_family_fixture.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile_templates.h"
#include "game/common/vocabulary/layer_sorting_names.h"

#include <gtest/gtest.h>

namespace Lumora::Game::Common::Testing {
namespace {

using Engine::GameObject;

// A candy whose picture comes from the asset catalog: whatever touches the picture waits for it.
class AsynchronousTileTest : public TileFamilyTest {
protected:
    AsynchronousTileTest() {
        TileTemplates::RegisterAsynchronousCandyVisuals(Engine::AssetCatalog::Current());
        GameObject& poolObject = scene.CreateObject("redCandyPool");
        // The object stays inactive until objectTemplate is set, so the pool never becomes active
        // without a template.
        poolObject.SetActive(false);
        pool = &poolObject.AddComponent<Core::ObjectPool>();
        pool->objectTemplate =
            TileTemplates::CandyTemplate(CandyColor::Red, TileTemplates::PictureLoading::Asynchronous);
        poolObject.SetActive(true);
    }

    Candy& TakeCandy() { return *pool->GetObject()->GetComponent<Candy>(); }

    Core::ObjectPool* pool = nullptr;
};

TEST_F(AsynchronousTileTest, TheTemplateCarriesASlotAndThePoolMayPreloadIt) {
    Candy& candy = TakeCandy();

    EXPECT_TRUE(pool->CanPreload());
    ASSERT_NE(candy.loadAssetSlotComponent, nullptr);
    EXPECT_EQ(candy.loadAssetSlotComponent->objToLoad, "Tiles/candy_red");
    EXPECT_EQ(candy.gameObject().tag, "Tile");
    EXPECT_EQ(candy.color, CandyColor::Red);
}

TEST_F(AsynchronousTileTest, HighlightWaitsForThePictureAndThenMovesItsSprite) {
    Candy& candy = TakeCandy();
    // Makes sure Highlight is called while there is no picture yet. The single frame that follows
    // both finishes the load and applies the waiting highlight.
    ASSERT_FALSE(candy.IsAsyncAndLoaded());

    candy.Highlight();
    runtime.RunFrame();

    ASSERT_TRUE(candy.IsAsyncAndLoaded());
    GameObject* visual = candy.LoadedObject();
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->GetComponent<Engine::Sprite>()->sortingLayerName, LayerSortingNames::HIGHLIGHTED);
    candy.Unhighlight();
    EXPECT_EQ(visual->GetComponent<Engine::Sprite>()->sortingLayerName, LayerSortingNames::DEFAULT);
}

TEST_F(AsynchronousTileTest, OnceLoadedPicksAndPartsAreThoseOfTheLoadedPicture) {
    Candy& candy = TakeCandy();
    runtime.RunFrame();
    GameObject* visual = candy.LoadedObject();
    ASSERT_NE(visual, nullptr);
    auto* visualCollider = visual->GetComponent<Engine::BoxCollider2D>();
    ASSERT_NE(visualCollider, nullptr);

    // The collider belongs to the loaded object, yet the candy has to recognise it as its own.
    EXPECT_TRUE(candy.UsesCollider(visualCollider));
    EXPECT_EQ(visualCollider->size().x, TileTemplates::CellSize);
    EXPECT_EQ(candy.GetChildComponent<Engine::Animator>(), visual->GetComponent<Engine::Animator>());
    // The tile's own object has no picture parts of its own.
    EXPECT_EQ(candy.GetTileComponent<Engine::Animator>(), nullptr);
    EXPECT_EQ(visual->tag, "Tile");
}

TEST_F(AsynchronousTileTest, AGivenBackCandyDropsItsPictureAndQueuedWork) {
    Candy& candy = TakeCandy();
    int ran = 0;
    candy.RunAfterLoading([&](GameObject&) { ++ran; });

    // Returned before a frame has run, so the load and the callback are both still pending.
    pool->ReturnObject(&candy.gameObject());
    // One frame is enough to load a picture in the tests above; the second leaves room for late
    // work to show itself.
    runtime.RunFrames(2);

    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(candy.IsAsyncAndLoaded());
    // This counts instances across the whole catalog, so zero means no picture was left alive.
    EXPECT_EQ(Engine::AssetCatalog::Current().liveInstanceCount(), 0u);
}

} // namespace
} // namespace Lumora::Game::Common::Testing
