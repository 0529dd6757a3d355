/*
 * Exercises a pooled object's slot that loads a visual when activated and releases it when
 * deactivated. A counter of pending loads, kept per run, is what loading screens wait on, so each
 * path through loading, cancelling, failing and destroying must bring it back down exactly once.
 * Tests step frames to let loads arrive, timed releases fall due and destroyed objects be swept,
 * while checking the slot's visual, its queued actions and the catalog's live instances. Pooled
 * slots have had their first activation already, so the next one loads.
 */
#include "asset_slot_fixture.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/wait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Lumora::Assets::Testing {
namespace {

using Engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands for the pool that starts release routines on itself.
class RoutineHost : public Engine::Component {};

TEST_F(AssetSlotTest, FirstActivationDoesNotLoadAndLaterActivationsDo) {
    LoadAssetSlot& slot = MakeSlot();
    // The slot's object is active from the start, and that first activation only prepares it. The
    // flag turns true at the first deactivation, so a pool can create copies without loading a
    // visual for each.
    EXPECT_FALSE(slot.wasInitialized);
    runtime.RunFrames(3);
    EXPECT_FALSE(slot.operation.IsValid());
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);

    slot.gameObject().SetActive(false);
    EXPECT_TRUE(slot.wasInitialized);
    slot.gameObject().SetActive(true);
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 1);
    // Activation starts and counts the load, but the visual comes only with the next frame.
    EXPECT_EQ(slot.GetLoadedObject(), nullptr);

    runtime.RunFrame();
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    GameObject* visual = slot.GetLoadedObject();
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->parent(), &slot.gameObject());
    EXPECT_EQ(visual->tag, "Tile") << "picks accept only objects tagged as tiles";
    EXPECT_FALSE(slot.operation.IsValid()) << "the handle is forgotten";
}

TEST_F(AssetSlotTest, DeactivationReleasesTheVisual) {
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    runtime.RunFrame();
    GameObject* visual = slot.GetLoadedObject();
    ASSERT_NE(visual, nullptr);
    slot.gameObject().SetActive(false);
    EXPECT_EQ(slot.GetLoadedObject(), nullptr);
    // Destruction is only marked at this point, so the pointer can still be read. The next frame
    // sweeps the object, after which it must not be touched.
    EXPECT_TRUE(visual->IsDestroyed());
    runtime.RunFrame();
    EXPECT_EQ(catalog.liveInstanceCount(), 0u);
    EXPECT_EQ(slot.gameObject().transform().childCount(), 0u);
}

TEST_F(AssetSlotTest, RunAfterLoadingOnALoadedSlotRunsAtOnce) {
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    runtime.RunFrame();
    GameObject* seen = nullptr;
    slot.RunAfterLoading([&](GameObject& visual) { seen = &visual; });
    EXPECT_EQ(seen, slot.GetLoadedObject());
    // With a visual present the action is called directly and never queued, so no list is created.
    EXPECT_EQ(slot.toRunAfterLoading, nullptr);
}

TEST_F(AssetSlotTest, RunAfterLoadingOnALoadingSlotRunsInOrderWithTheLoadedObject) {
    catalog.SetLoadDelayFrames(3);
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    std::vector<std::string> ran;
    slot.RunAfterLoading([&](GameObject& visual) {
        ran.push_back("highlight");
        visual.GetComponent<Engine::Sprite>()->sortingLayerName = "Highlighted";
    });
    slot.RunAfterLoading([&](GameObject& visual) {
        ran.push_back("order");
        visual.GetComponent<Engine::Sprite>()->sortingOrder = 1;
    });
    // The delay is three frames: two pass with nothing run, and the third delivers the visual and
    // runs both actions in the order they were added.
    runtime.RunFrames(2);
    EXPECT_THAT(ran, IsEmpty());
    runtime.RunFrame();
    EXPECT_THAT(ran, ElementsAre("highlight", "order"));
    const Engine::Sprite* sprite = slot.GetLoadedObject()->GetComponent<Engine::Sprite>();
    EXPECT_EQ(sprite->sortingLayerName, "Highlighted");
    EXPECT_EQ(sprite->sortingOrder, 1);
    EXPECT_EQ(slot.toRunAfterLoading, nullptr) << "the list is dropped once run";
}

TEST_F(AssetSlotTest, DeactivatingWhileLoadingUncountsAtOnceThenReleasesTheArrivalAndDropsActions) {
    catalog.SetLoadDelayFrames(2);
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    int ran = 0;
    slot.RunAfterLoading([&](GameObject&) { ++ran; });
    ASSERT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 1);

    slot.gameObject().SetActive(false);
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    // The load itself cannot be stopped, so this flag marks its result as unwanted until it
    // arrives.
    EXPECT_TRUE(slot.cancelLoading);
    runtime.RunFrames(2);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(slot.GetLoadedObject(), nullptr);
    EXPECT_FALSE(slot.cancelLoading);
    // The counter already went down at the deactivation. A second decrement on arrival would make
    // it -1.
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    // One more frame sweeps the released visual, so that it leaves the live count.
    runtime.RunFrame();
    EXPECT_EQ(catalog.liveInstanceCount(), 0u);
    EXPECT_EQ(slot.gameObject().transform().childCount(), 0u);

    // The dropped action does not come back with the next visual.
    slot.gameObject().SetActive(true);
    runtime.RunFrames(2);
    ASSERT_NE(slot.GetLoadedObject(), nullptr);
    EXPECT_EQ(ran, 0);
}

TEST_F(AssetSlotTest, ReactivatingBeforeTheLoadFinishesCountsAgainAndKeepsTheObject) {
    catalog.SetLoadDelayFrames(3);
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    runtime.RunFrame();
    slot.gameObject().SetActive(false);
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    slot.gameObject().SetActive(true);
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 1);
    // Reactivation takes back the cancel and counts the slot again, while the load already under
    // way is reused.
    EXPECT_FALSE(slot.cancelLoading);
    int ran = 0;
    slot.RunAfterLoading([&](GameObject&) { ++ran; });
    runtime.RunFrames(2); // the first load arrives: no second load was started
    ASSERT_NE(slot.GetLoadedObject(), nullptr);
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    EXPECT_EQ(ran, 1);
    // A second load begun at the reactivation would need three frames from there, so these extra
    // frames would bring it in as a second instance or child.
    runtime.RunFrames(5);
    EXPECT_EQ(catalog.liveInstanceCount(), 1u);
    EXPECT_EQ(slot.gameObject().transform().childCount(), 1u);
}

TEST_F(AssetSlotTest, ReleaseOnRequestHappensAfterTheDelayInSimulatedTime) {
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    runtime.RunFrame();
    ASSERT_NE(slot.GetLoadedObject(), nullptr);
    RoutineHost& pool = scene.CreateObject("pool").AddComponent<RoutineHost>();
    // The routine runs on the pool's component, not on the slot, so it does not depend on the slot
    // staying active. It reaches its first wait inside StartRoutine, which is why the flag is
    // already set on the next line.
    const Engine::RoutineId releasing = pool.StartRoutine(slot.ReleaseAssetWhenPossible());
    EXPECT_TRUE(slot.canReleaseAsset);
    // Sixty frames make one second of simulated time, so after 59 the release is not yet due.
    runtime.RunFrames(59);
    EXPECT_NE(slot.GetLoadedObject(), nullptr);
    runtime.RunFrame(); // 1 s after the request
    EXPECT_EQ(slot.GetLoadedObject(), nullptr);
    EXPECT_FALSE(slot.canReleaseAsset);
    EXPECT_FALSE(runtime.routines().IsRunning(releasing));
}

TEST_F(AssetSlotTest, ReleaseOnRequestIsCancelledByInstantiateAssetWithinTheDelay) {
    LoadAssetSlot& slot = MakePooledSlot();
    slot.timeUntilAssetIsReleasedOnRequest = 0.5f;
    slot.gameObject().SetActive(true);
    runtime.RunFrame();
    GameObject* visual = slot.GetLoadedObject();
    RoutineHost& pool = scene.CreateObject("pool").AddComponent<RoutineHost>();
    (void)pool.StartRoutine(slot.ReleaseAssetWhenPossible());
    // Half a second is 30 frames, so after 20 the release is still pending and can be called off.
    runtime.RunFrames(20);
    slot.InstantiateAsset();
    EXPECT_FALSE(slot.canReleaseAsset);
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0) << "the visual is still there: nothing to load";
    // These frames run well past the original deadline. The same pointer must still be there,
    // which shows the visual was kept and not loaded anew.
    runtime.RunFrames(60);
    EXPECT_EQ(slot.GetLoadedObject(), visual);
    EXPECT_FALSE(visual->IsDestroyed());
}

TEST_F(AssetSlotTest, SecondReleaseRequestWhilePendingEndsAtOnce) {
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    runtime.RunFrame();
    RoutineHost& pool = scene.CreateObject("pool").AddComponent<RoutineHost>();
    (void)pool.StartRoutine(slot.ReleaseAssetWhenPossible());
    runtime.RunFrames(30);
    const Engine::RoutineId second = pool.StartRoutine(slot.ReleaseAssetWhenPossible());
    // With a release already pending, the second request finishes within StartRoutine and does not
    // restart the wait. Had it done so, the visual would still be there at frame 60.
    EXPECT_FALSE(runtime.routines().IsRunning(second));
    runtime.RunFrames(30); // the first request's second is up
    EXPECT_EQ(slot.GetLoadedObject(), nullptr);
}

TEST_F(AssetSlotTest, ReleaseRequestOutlivingTheSlotDoesNothing) {
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    runtime.RunFrame();
    RoutineHost& pool = scene.CreateObject("pool").AddComponent<RoutineHost>();
    const Engine::RoutineId releasing = pool.StartRoutine(slot.ReleaseAssetWhenPossible());
    GameObject::Destroy(&slot.gameObject());
    // The routine wakes after its second to find the slot long gone. From here on the test uses
    // only the routine's id and the catalog, because the slot reference no longer refers to a live
    // object.
    runtime.RunFrames(90);
    EXPECT_FALSE(runtime.routines().IsRunning(releasing));
    EXPECT_EQ(catalog.liveInstanceCount(), 0u);
}

TEST_F(AssetSlotTest, PreloadedInactiveCopyKeepsItsVisualWhenActivated) {
    LoadAssetSlot& slot = MakePooledSlot();
    // An explicit call loads even though the object is inactive, so a pool can prepare copies
    // ahead of use.
    slot.InstantiateAsset();
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 1);
    runtime.RunFrame();
    GameObject* visual = slot.GetLoadedObject();
    ASSERT_NE(visual, nullptr);
    EXPECT_FALSE(slot.gameObject().activeSelf());
    slot.gameObject().SetActive(true);
    EXPECT_EQ(slot.GetLoadedObject(), visual);
    // Activation finds the visual in place, so it neither counts nor starts another load.
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    EXPECT_EQ(catalog.liveInstanceCount(), 1u);
}

TEST_F(AssetSlotTest, SlotWithoutEntryNeverLoadsAndKeepsItsActionsWaiting) {
    LoadAssetSlot& slot = MakePooledSlot();
    slot.objToLoad.clear();
    slot.gameObject().SetActive(true);
    int ran = 0;
    slot.RunAfterLoading([&](GameObject&) { ++ran; });
    runtime.RunFrames(5);
    EXPECT_FALSE(slot.operation.IsValid());
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    EXPECT_EQ(ran, 0);
    // No load means no moment to run or drop the action, so it stays in the list. The slot is not
    // counted either, or a loading screen would wait for it without end.
    ASSERT_NE(slot.toRunAfterLoading, nullptr);
    EXPECT_EQ(slot.toRunAfterLoading->size(), 1u);
}

TEST_F(AssetSlotTest, FailedLoadIsUncountedSoLoadingScreensDoNotWaitForever) {
    // The capture must exist before the load fails. It keeps the expected error off stderr and
    // lets the test check that the log names the missing entry.
    Engine::LogCapture capture(Engine::LogLevel::Error, Engine::StderrEcho::Silence);
    LoadAssetSlot& slot = MakePooledSlot();
    slot.objToLoad = "Visuals/Missing";
    slot.gameObject().SetActive(true);
    // The unknown id is counted like any other load, since the failure shows only when the frame
    // runs.
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 1);
    runtime.RunFrame();
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    EXPECT_EQ(slot.GetLoadedObject(), nullptr);
    EXPECT_FALSE(slot.operation.IsValid());
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "Visuals/Missing"));
}

TEST_F(AssetSlotTest, CounterFollowsEverySlotAndRepeatedCancelsCountOnce) {
    catalog.SetLoadDelayFrames(2);
    LoadAssetSlot& a = MakePooledSlot("a");
    LoadAssetSlot& b = MakePooledSlot("b");
    LoadAssetSlot& c = MakePooledSlot("c");
    a.gameObject().SetActive(true);
    b.gameObject().SetActive(true);
    c.InstantiateAsset();
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 3);
    b.CancelLoading();
    // Cancelling again while the cancel is pending changes nothing: the count goes from 3 to 2 and
    // not on to 1.
    b.CancelLoading();
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 2);
    runtime.RunFrame();
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 2);
    runtime.RunFrame();
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    // All three loads arrive in the second frame, and the cancelled one yields no lasting visual.
    // Slots a and c keep theirs, including c, which was loaded while inactive.
    EXPECT_EQ(catalog.liveInstanceCount(), 2u);
}

TEST_F(AssetSlotTest, DestroyingWhileLoadingUncountsAndTheArrivalIsHarmless) {
    catalog.SetLoadDelayFrames(3);
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    GameObject::Destroy(&slot.gameObject());
    runtime.RunFrame(); // swept: disable, then destroy
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
    // The load had three frames to go and the slot was swept in the first, so the result arrives
    // without an owner. It must leave no instance behind and must not lower the counter again.
    runtime.RunFrames(5);
    EXPECT_EQ(catalog.liveInstanceCount(), 0u);
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
}

TEST_F(AssetSlotTest, DestroyingALoadedSlotReleasesItsVisual) {
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    runtime.RunFrame();
    ASSERT_EQ(catalog.liveInstanceCount(), 1u);
    GameObject::Destroy(&slot.gameObject());
    runtime.RunFrame();
    EXPECT_EQ(catalog.liveInstanceCount(), 0u);
}

TEST_F(AssetSlotTest, VisualDestroyedBehindTheSlotsBackIsLoadedAgain) {
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    runtime.RunFrame();
    // The visual is destroyed directly, without telling the slot, which has to notice that its
    // object is gone and report none.
    GameObject::Destroy(slot.GetLoadedObject());
    runtime.RunFrame();
    EXPECT_EQ(slot.GetLoadedObject(), nullptr);
    // As no visual is left, this call starts a real load, unlike when the visual is still there
    // and the call has nothing to load.
    slot.InstantiateAsset();
    runtime.RunFrame();
    EXPECT_NE(slot.GetLoadedObject(), nullptr);
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
}

TEST_F(AssetSlotTest, ActionThatReleasesTheVisualDropsTheActionsAfterIt) {
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    int later = 0;
    // This action releases the visual while the slot is working through its list. The next action
    // must be skipped, since the object it would receive has just been released.
    slot.RunAfterLoading([&](GameObject&) { slot.ReleaseAsset(); });
    slot.RunAfterLoading([&](GameObject&) { ++later; });
    runtime.RunFrame();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(slot.GetLoadedObject(), nullptr);
}

TEST_F(AssetSlotTest, ZeroDelayCatalogLoadsInsideTheActivation) {
    catalog.SetLoadDelayFrames(0);
    LoadAssetSlot& slot = MakePooledSlot();
    slot.gameObject().SetActive(true);
    // With no delay the load completes inside SetActive, so the counter is back at zero before the
    // call returns.
    EXPECT_NE(slot.GetLoadedObject(), nullptr);
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
}

TEST_F(AssetSlotTest, EachRunCountsItsOwnLoads) {
    MakePooledSlot().gameObject().SetActive(true);
    ASSERT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 1);
    {
        // A new runtime becomes the current one, and the static accessors then read and change its
        // counter. The first run's pending load stays counted in its own.
        Engine::Runtime other;
        EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0);
        ++LoadAssetSlot::assetsYetToLoad;
        EXPECT_EQ(LoadAssetSlot::assetsYetToLoad, 1);
    }
    // Destroying the second runtime does not make the first current again, so the accessor has no
    // counter to read and throws.
    EXPECT_THROW((void)LoadAssetSlot::GetAmountOfAssetsYetToLoad(), std::logic_error) << "no current run";
    // Running a frame makes the first runtime current again, and the counter can be read once
    // more.
    runtime.RunFrame();
    EXPECT_EQ(LoadAssetSlot::GetAmountOfAssetsYetToLoad(), 0) << "the first run's load finished in its frame";
}

} // namespace
} // namespace Lumora::Assets::Testing
