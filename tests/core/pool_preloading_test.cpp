/*
 * Tests an object pool whose copies load their picture through the asset catalog. The fixture
 * registers a single visual entry, and MakeAsyncPool builds pools whose template adds a
 * LoadAssetSlot naming that entry. The tests preload, lend and give back copies, then compare the
 * pool's counters with the catalog's count of live instances. A picture arrives in a later frame
 * than its request, so tests that look at pictures run a frame after PreloadObject.
 */
#include "assets/load_asset_slot.h"
#include "core/object_pool.h"
#include "core/pool_fixture.h"
#include "engine/asset_catalog.h"
#include "engine/game_object.h"
#include "engine/sprite.h"

#include <gtest/gtest.h>

#include <vector>

namespace Lumora::Core::Testing {
namespace {

using Assets::LoadAssetSlot;
using Engine::GameObject;

constexpr const char* VisualId = "Fx/explosion";

// Effects whose picture comes from the asset catalog: the pool can ready copies, pictures loaded,
// before the matches that need them happen.
class PoolPreloadingTest : public PoolTest {
protected:
    PoolPreloadingTest() {
        Engine::AssetCatalog::Current().Register(
            VisualId, Engine::ObjectTemplate{"Visual", [](GameObject& object) {
                                                 object.AddComponent<Engine::Sprite>().sprite = "explosion";
                                             }});
    }

    ObjectPool& MakeAsyncPool(int initialSize, int maxPreloaded) {
        return MakePool<ObjectPool>([=](ObjectPool& pool) {
            pool.objectTemplate = Engine::ObjectTemplate{
                "Effect",
                [](GameObject& object) { object.AddComponent<LoadAssetSlot>().objToLoad = VisualId; }, true};
            pool.initialSize = initialSize;
            pool.maxPreloadedCopies = maxPreloaded;
        });
    }

    // The copy must carry a LoadAssetSlot, as those of MakeAsyncPool do. The result is null as
    // long as the slot has no loaded object.
    static GameObject* Visual(GameObject* copy) {
        return copy->GetComponent<LoadAssetSlot>()->GetLoadedObject();
    }

    std::size_t LiveVisuals() const { return Engine::AssetCatalog::Current().liveInstanceCount(); }
};

TEST_F(PoolPreloadingTest, AnAsynchronousTemplateIsPreloadedUpToTheLimitWhileInactive) {
    ObjectPool& pool = MakeAsyncPool(1, 2);
    pool.Initialize();
    ASSERT_TRUE(pool.CanPreload());

    for (int i = 0; i < 3; ++i) {
        pool.PreloadObject();
    }
    // One frame is the catalog's default load delay, so both pictures are in afterwards although
    // their copies are inactive.
    runtime.RunFrame();

    EXPECT_EQ(pool.PreloadedCount(), 2u);
    // The stored copy first, then one new one; the third request is over the limit.
    EXPECT_EQ(pool.CreatedCopies(), 2);
    EXPECT_EQ(LiveVisuals(), 2u);
    for (std::size_t i = 0; i < pool.transform().childCount(); ++i) {
        GameObject& copy = pool.transform().GetChild(i).gameObject();
        EXPECT_FALSE(copy.activeSelf());
        EXPECT_NE(Visual(&copy), nullptr);
    }
}

TEST_F(PoolPreloadingTest, APreloadedCopyIsLentFirstAndKeepsItsPicture) {
    // Two copies are stored but one may be preloaded, so GetObject also has a copy without a
    // picture that it could wrongly pick.
    ObjectPool& pool = MakeAsyncPool(2, 1);
    pool.Initialize();
    pool.PreloadObject();
    runtime.RunFrame();
    // Counted once the picture is in, so an equal count after GetObject shows that lending did not
    // release it.
    const std::size_t visualsBefore = LiveVisuals();

    GameObject* lent = pool.GetObject();

    ASSERT_NE(lent, nullptr);
    ASSERT_NE(Visual(lent), nullptr);
    EXPECT_EQ(LiveVisuals(), visualsBefore);
    EXPECT_EQ(pool.PreloadedCount(), 0u);
}

TEST_F(PoolPreloadingTest, GivingBackAPreloadedCopyDoesNotStoreItTwice) {
    // With an initial size of 0 nothing is stored, so PreloadObject has to create the copy, which
    // becomes child 0.
    ObjectPool& pool = MakeAsyncPool(0, 1);
    pool.PreloadObject();
    GameObject* preloaded = &pool.transform().GetChild(0).gameObject();
    ASSERT_FALSE(preloaded->activeSelf());

    pool.ReturnObject(preloaded);

    EXPECT_EQ(pool.StoredCount(), 1u);
    // The first call takes the copy out. Had it been stored twice, the second call would hand out
    // the same object to another borrower.
    EXPECT_EQ(pool.GetObject(), preloaded);
    EXPECT_NE(pool.GetObject(), preloaded);
}

TEST_F(PoolPreloadingTest, ReturningPreloadedCopiesReleasesTheirPicturesAfterTheSlotsDelay) {
    ObjectPool& pool = MakeAsyncPool(0, 2);
    pool.PreloadObject();
    pool.PreloadObject();
    runtime.RunFrame();
    ASSERT_EQ(LiveVisuals(), 2u);

    pool.ReturnPreloadedObjects();

    EXPECT_EQ(pool.PreloadedCount(), 0u);
    EXPECT_EQ(pool.StoredCount(), 2u);
    // The release waits for the slot's delay (1 s), so that a copy taken again soon keeps its picture.
    runtime.RunFrames(30);
    EXPECT_EQ(LiveVisuals(), 2u);
    // At 60 frames a second the first 30 frames are 0.5 s, short of the delay, and 70 in all are
    // about 1.17 s, past it.
    runtime.RunFrames(40);
    EXPECT_EQ(LiveVisuals(), 0u);
    EXPECT_EQ(pool.CreatedCopies(), 2);
}

} // namespace
} // namespace Lumora::Core::Testing
