/*
 * Checks deferred destruction: GameObject::Destroy marks an object at once, and a sweep inside
 * RunFrame later frees it. The journal shows which hooks ran and in what order, ObjectRef shows
 * whether the object still exists, and rootCount shows whether the scene has let go of it. The
 * last test covers the other way out, where closing the Runtime ends whatever is left.
 */
#include "engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace Lumora::Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using DestroyTest = EngineTest;

class Scripted : public Component {
public:
    std::function<void()> onUpdate;
    // Lets a test act from inside the sweep, while other objects are being destroyed.
    std::function<void()> onDestroy;

protected:
    void Update() override {
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnDestroy() override {
        if (onDestroy) {
            onDestroy();
        }
    }
};

TEST_F(DestroyTest, DestroyFreesAtTheEndOfTheFrameAfterDisableThenDestroyHooks) {
    GameObject& object = scene.CreateObject("doomed");
    object.AddComponent<Recorder>(journal, "d");
    const ObjectRef ref = object.Ref();
    runtime.RunFrame();
    TakeJournal();

    GameObject::Destroy(&object);
    EXPECT_TRUE(object.IsDestroyed());
    EXPECT_EQ(ref.Get(), &object) << "still there until the sweep";
    runtime.RunFrame();
    // The frame ran its update phases too, yet no "d.Update" appears: a marked object is passed
    // over.
    EXPECT_THAT(TakeJournal(), ElementsAre("d.OnDisable", "d.OnDestroy"));
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(scene.rootCount(), 0u);
}

TEST_F(DestroyTest, DestroyedDuringUpdateGetsNoMoreHooksThatFrameAndStaysValidUntilTheSweep) {
    auto& killer = scene.CreateObject("killer").AddComponent<Scripted>();
    GameObject& victim = scene.CreateObject("victim");
    auto& recorder = victim.AddComponent<Recorder>(journal, "v");
    runtime.RunFrame();
    TakeJournal();

    // The killer was created first, so it is walked before the victim and the victim's own Update
    // is still due when it gets marked.
    killer.onUpdate = [&] {
        GameObject::Destroy(&victim);
        GameObject::Destroy(&victim); // a second call changes nothing
        EXPECT_EQ(recorder.label(), "v") << "the victim is not freed while the walk may hold it";
    };
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("v.OnDisable", "v.OnDestroy"));
    EXPECT_EQ(scene.rootCount(), 1u);
}

TEST_F(DestroyTest, DestroyingAParentTakesTheSubtreeParentFirst) {
    GameObject& parent = scene.CreateObject("parent");
    parent.AddComponent<Recorder>(journal, "p");
    GameObject& child = parent.CreateChild("child");
    child.AddComponent<Recorder>(journal, "c");
    const ObjectRef childRef = child.Ref();
    TakeJournal();

    GameObject::Destroy(&parent);
    // The mark covers the subtree at once, before any frame runs.
    EXPECT_TRUE(child.IsDestroyed());
    runtime.RunFrame();
    // Two passes over the subtree: everything is disabled before the first OnDestroy, so
    // c.OnDisable comes ahead of p.OnDestroy.
    EXPECT_THAT(TakeJournal(), ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_FALSE(childRef);
}

TEST_F(DestroyTest, NeverAwokenComponentsGetNoDestroyHook) {
    GameObject& object = scene.CreateObject("sleeping");
    // Keeps the recorder from ever waking. It then gets neither OnDisable nor OnDestroy, but its
    // object is freed all the same.
    object.SetActive(false);
    object.AddComponent<Recorder>(journal, "s");
    GameObject::Destroy(&object);
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_EQ(scene.rootCount(), 0u);
}

TEST_F(DestroyTest, DestroyFromADestroyHookIsSweptInTheSameFrame) {
    GameObject& first = scene.CreateObject("first");
    GameObject& second = scene.CreateObject("second");
    second.AddComponent<Recorder>(journal, "second");
    first.AddComponent<Scripted>().onDestroy = [&] { GameObject::Destroy(&second); };
    TakeJournal();

    GameObject::Destroy(&first);
    runtime.RunFrame();
    // The second object is marked only during the sweep, after its normal Start, Update and
    // LateUpdate. Its teardown still lands in this frame, so the sweep has to pick up marks made
    // while it runs.
    EXPECT_THAT(TakeJournal(), ElementsAre("second.Start", "second.Update", "second.LateUpdate",
                                           "second.OnDisable", "second.OnDestroy"));
    EXPECT_EQ(scene.rootCount(), 0u);
}

TEST_F(DestroyTest, DestroyingAChildAndItsParentInOneFrameFreesEachOnce) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = parent.CreateChild("child");
    child.AddComponent<Recorder>(journal, "c");
    TakeJournal();
    // The child is now due twice, by its own mark and as part of its parent's subtree; a single
    // OnDisable and OnDestroy pair shows it is handled once.
    GameObject::Destroy(&child);
    GameObject::Destroy(&parent);
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("c.OnDisable", "c.OnDestroy"));
    EXPECT_EQ(scene.rootCount(), 0u);
}

TEST_F(DestroyTest, MarkedObjectMovedToAnotherSceneIsStillSwept) {
    Scene& other = runtime.sceneManager().CreateScene("Other");
    GameObject& object = scene.CreateObject("moving");
    const ObjectRef ref = object.Ref();
    GameObject::Destroy(&object);
    // The object changes scene between mark and sweep, so a sweep that looked for it only in its
    // old scene would miss it.
    runtime.sceneManager().MoveObjectToScene(object, other);
    runtime.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(other.rootCount(), 0u);
}

TEST_F(DestroyTest, DestroyOfNullLeavesEverythingInPlace) {
    scene.CreateObject("bystander");
    GameObject::Destroy(nullptr);
    runtime.RunFrame();
    EXPECT_EQ(scene.rootCount(), 1u);
}

TEST(RuntimeShutdown, ClosingTheRuntimeRunsTheHooksOfWhatIsLeft) {
    // Declared outside the block because the recorder keeps a reference to it and still writes
    // while the Runtime is being destroyed. The fixture is not used, as its runtime ends only
    // after the test body.
    std::vector<std::string> log;
    {
        Runtime local;
        Scene& localScene = local.sceneManager().CreateScene("Local");
        localScene.CreateObject("left").AddComponent<Recorder>(log, "left");
        log.clear();
    }
    // No frame ever ran, so Start never came; having been awake is enough to earn OnDestroy.
    EXPECT_THAT(log, ElementsAre("left.OnDisable", "left.OnDestroy"));
}

} // namespace
} // namespace Lumora::Engine::Testing
