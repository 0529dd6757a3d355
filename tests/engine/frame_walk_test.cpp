/*
 * Pins down which components a frame visits, and in what order, while objects are switched, moved,
 * reordered or destroyed. Scripted components make such changes inside their own Update, and
 * Recorder components log the hooks they get to a shared journal that is compared with the
 * expected order. Many tests first run one frame and discard its entries, to get Awake and Start
 * out of the way; the scripts clear their own onUpdate so that they act only once. The last test
 * counts allocations instead of reading the journal.
 */
#include "allocation_counter.h"
#include "engine/scene_manager.h"
#include "engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using FrameWalkTest = EngineTest;

TEST_F(FrameWalkTest, ComponentEnabledDuringAnEarlierUpdateWaitsForTheNextUpdatePhase) {
    auto& enabler = scene.CreateObject("enabler").AddComponent<Scripted>();
    auto& never = scene.CreateObject("never").AddComponent<Recorder>(journal, "never");
    auto& started = scene.CreateObject("started").AddComponent<Recorder>(journal, "started");
    // Off before the first frame, this one gets no Start in it, while the other has started by the
    // time it is switched off.
    never.SetEnabled(false);
    runtime.RunFrame();
    started.SetEnabled(false);
    TakeJournal();

    enabler.onUpdate = [&] {
        never.SetEnabled(true);
        started.SetEnabled(true);
        enabler.onUpdate = nullptr;
    };
    runtime.RunFrame();
    // Both come after the enabler in the walk, yet neither was eligible when the Update phase began.
    // The LateUpdate phase begins after the change: the one already started takes part in it.
    EXPECT_THAT(TakeJournal(), ElementsAre("never.OnEnable", "started.OnEnable", "started.LateUpdate"));
    runtime.RunFrame();
    // A Start still owed comes before the next Update phase's first Update; until then the
    // component gets no LateUpdate either.
    EXPECT_THAT(TakeJournal(), ElementsAre("never.Start", "never.Update", "started.Update",
                                           "never.LateUpdate", "started.LateUpdate"));
}

TEST_F(FrameWalkTest, ComponentAddedDuringAnEarlierUpdateToALaterObjectWaitsForTheNextFrame) {
    auto& adder = scene.CreateObject("adder").AddComponent<Scripted>();
    GameObject& later = scene.CreateObject("later");
    later.AddComponent<Recorder>(journal, "old");
    runtime.RunFrame();
    TakeJournal();

    adder.onUpdate = [&] {
        later.AddComponent<Recorder>(journal, "new");
        adder.onUpdate = nullptr;
    };
    runtime.RunFrame();
    // Awake and OnEnable run inside AddComponent, ahead of old.Update, whereas Start waits, and
    // without it the newcomer gets neither Update nor LateUpdate in this frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("new.Awake", "new.OnEnable", "old.Update", "old.LateUpdate"));
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("new.Start", "old.Update", "new.Update", "old.LateUpdate", "new.LateUpdate"));
}

TEST_F(FrameWalkTest, ObjectActivatedDuringAnEarlierUpdateMissesThatUpdateButNotThatLateUpdate) {
    auto& activator = scene.CreateObject("activator").AddComponent<Scripted>();
    GameObject& sleeper = scene.CreateObject("sleeper");
    sleeper.AddComponent<Recorder>(journal, "s");
    runtime.RunFrame();
    // Already started in the frame above, so waking it owes only OnEnable and it can join the
    // LateUpdate that follows. A component without its Start would have to wait, as in the tests
    // before.
    sleeper.SetActive(false);
    TakeJournal();

    activator.onUpdate = [&] {
        sleeper.SetActive(true);
        activator.onUpdate = nullptr;
    };
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("s.OnEnable", "s.LateUpdate"));
}

TEST_F(FrameWalkTest, ComponentSwitchedOffAndOnBeforeItsTurnKeepsItsPlaceInThatFrame) {
    auto& toggler = scene.CreateObject("toggler").AddComponent<Scripted>();
    GameObject& first = scene.CreateObject("first");
    auto& flickering = first.AddComponent<Recorder>(journal, "flicker");
    scene.CreateObject("second").AddComponent<Recorder>(journal, "second");
    runtime.RunFrame();
    TakeJournal();

    // Switches off and on twice, first the component and then its object. Each switch calls its
    // hook at once, but as the component was eligible when the phase began and is active again at
    // its turn, it still runs before second.
    toggler.onUpdate = [&] {
        flickering.SetEnabled(false);
        flickering.SetEnabled(true);
        first.SetActive(false);
        first.SetActive(true);
    };
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("flicker.OnDisable", "flicker.OnEnable", "flicker.OnDisable", "flicker.OnEnable",
                            "flicker.Update", "second.Update", "flicker.LateUpdate", "second.LateUpdate"));
}

TEST_F(FrameWalkTest, ObjectReparentedMidFrameIsUpdatedOnceAtItsOldPlaceThenWalkedAtItsNewPlace) {
    GameObject& mover = scene.CreateObject("mover");
    auto& script = mover.AddComponent<Scripted>();
    scene.CreateObject("b").AddComponent<Recorder>(journal, "b");
    GameObject& c = scene.CreateObject("c");
    c.AddComponent<Recorder>(journal, "c");
    runtime.RunFrame();
    TakeJournal();

    // The Update phase keeps the order it had when it began, so moving c ahead of b does not bring
    // its turn forward.
    script.onUpdate = [&] {
        c.transform().SetParent(&mover.transform());
        script.onUpdate = nullptr;
    };
    runtime.RunFrame();
    // Under the mover, c now comes before b; the LateUpdate phase, begun after the move, shows it.
    EXPECT_THAT(TakeJournal(), ElementsAre("b.Update", "c.Update", "c.LateUpdate", "b.LateUpdate"));
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("c.Update", "b.Update", "c.LateUpdate", "b.LateUpdate"));
}

TEST_F(FrameWalkTest, ObjectMovedBehindTheWalkAfterItsUpdateIsNotUpdatedTwice) {
    GameObject& early = scene.CreateObject("early");
    auto& recorder = early.AddComponent<Recorder>(journal, "early");
    auto& script = scene.CreateObject("script").AddComponent<Scripted>();
    GameObject& late = scene.CreateObject("late");
    late.AddComponent<Recorder>(journal, "late");
    runtime.RunFrame();
    TakeJournal();

    // early has had its turn, and this puts it below an object that has not, where a walk
    // following the live hierarchy would meet it again.
    script.onUpdate = [&] {
        early.transform().SetParent(&late.transform());
        script.onUpdate = nullptr;
    };
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("early.Update", "late.Update"));
    EXPECT_EQ(recorder.updates, 2);
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("late.Update", "early.Update"));
}

TEST_F(FrameWalkTest, SiblingOrderChangesTheWalkFromTheNextFrame) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& a = parent.CreateChild("a");
    a.AddComponent<Recorder>(journal, "a");
    parent.CreateChild("b").AddComponent<Recorder>(journal, "b");
    GameObject& c = parent.CreateChild("c");
    c.AddComponent<Recorder>(journal, "c");
    runtime.RunFrame();
    TakeJournal();

    // From a, b, c the moves lead to c, a, b, then c, b, a, then b, c, a. Each is made between
    // frames, so the very next Update shows it.
    c.transform().SetAsFirstSibling();
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("c.Update", "a.Update", "b.Update"));
    a.transform().SetAsLastSibling();
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("c.Update", "b.Update", "a.Update"));
    c.transform().SetSiblingIndex(1);
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("b.Update", "c.Update", "a.Update"));
    EXPECT_EQ(c.transform().GetSiblingIndex(), 1u);
    EXPECT_EQ(&parent.transform().GetChild(2), &a.transform());
}

TEST_F(FrameWalkTest, ReactivatedObjectTakesBackItsPlaceInTheHierarchyOrder) {
    GameObject& pool = scene.CreateObject("pool");
    std::vector<GameObject*> copies;
    for (const char* name : {"a", "b", "c", "d"}) {
        GameObject& copy = pool.CreateChild(name);
        copy.AddComponent<Recorder>(journal, name);
        copies.push_back(&copy);
    }
    runtime.RunFrame();
    copies[1]->SetActive(false);
    copies[2]->SetActive(false);
    runtime.RunFrames(2);
    TakeJournal();

    // Woken in the reverse order on purpose: adding each to the end as it wakes would give a, d,
    // c, b.
    copies[2]->SetActive(true);
    copies[1]->SetActive(true);
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("a.Update", "b.Update", "c.Update", "d.Update"));
}

TEST_F(FrameWalkTest, ComponentsOfOneObjectRunInTheOrderTheyWereAddedBeforeTheChildren) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = parent.CreateChild("child");
    // The child's component is added before the parent's, so an order by age would run it first.
    child.AddComponent<Recorder>(journal, "child");
    parent.AddComponent<Recorder>(journal, "first");
    auto& second = parent.AddComponent<Recorder>(journal, "second");
    parent.AddComponent<Recorder>(journal, "third");
    runtime.RunFrame();
    // Off for one frame, then on again: it has to return between first and third and not behind
    // them.
    second.SetEnabled(false);
    runtime.RunFrame();
    second.SetEnabled(true);
    TakeJournal();
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()),
                ElementsAre("first.Update", "second.Update", "third.Update", "child.Update"));
}

// Overrides nothing but Start: the frame loop may stop visiting it, not stop starting it.
class StartOnly : public Component {
public:
    int starts = 0;

protected:
    void Start() override { ++starts; }
};

class LateOnly : public StartOnly {
public:
    int lateUpdates = 0;

protected:
    void LateUpdate() override { ++lateUpdates; }
};

// Update first appears below a base without it, so the choice of whom to visit has to go by the
// object's actual class and not by what StartOnly overrides.
class UpdateBelowAPlainBase : public StartOnly {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

TEST_F(FrameWalkTest, ComponentsOverridingOnlySomeHooksGetExactlyThoseEveryFrame) {
    GameObject& object = scene.CreateObject("object");
    auto& startOnly = object.AddComponent<StartOnly>();
    auto& lateOnly = object.AddComponent<LateOnly>();
    auto& updateOnly = object.AddComponent<UpdateBelowAPlainBase>();
    runtime.RunFrames(4);
    EXPECT_EQ(startOnly.starts, 1);
    EXPECT_EQ(lateOnly.starts, 1);
    EXPECT_EQ(lateOnly.lateUpdates, 4);
    EXPECT_EQ(updateOnly.starts, 1);
    EXPECT_EQ(updateOnly.updates, 4);

    // Two inactive frames count for nothing: 4 before and 3 after make 7. Waking again must not
    // repeat Start, so the three components total 3 starts.
    object.SetActive(false);
    runtime.RunFrames(2);
    object.SetActive(true);
    runtime.RunFrames(3);
    EXPECT_EQ(lateOnly.lateUpdates, 7);
    EXPECT_EQ(updateOnly.updates, 7);
    EXPECT_EQ(startOnly.starts + lateOnly.starts + updateOnly.starts, 3) << "Start runs once";
}

TEST_F(FrameWalkTest, ComponentsAwakenedAfterLongInactivityStillStartBeforeTheirFirstUpdate) {
    GameObject& pool = scene.CreateObject("pool");
    GameObject& copy = pool.CreateChild("copy");
    // Inactive before it gets its components, which holds back Awake as well; hence the journal is
    // still empty after five frames.
    copy.SetActive(false);
    auto& quiet = copy.AddComponent<StartOnly>();
    copy.AddComponent<Recorder>(journal, "r");
    runtime.RunFrames(5);
    EXPECT_EQ(quiet.starts, 0);
    EXPECT_THAT(TakeJournal(), IsEmpty());

    // After the wake-up one frame is enough for the whole sequence, from the delayed Awake to
    // LateUpdate.
    copy.SetActive(true);
    runtime.RunFrame();
    EXPECT_EQ(quiet.starts, 1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

TEST_F(FrameWalkTest, ActiveInHierarchyFollowsEveryAncestorThroughReparentingAndActivation) {
    GameObject& a = scene.CreateObject("a");
    GameObject& b = a.CreateChild("b");
    GameObject& c = b.CreateChild("c");
    GameObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);

    b.SetActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    // The two flags change in crossed order: b is on again by its own flag while a is off, so c
    // stays inactive until a returns.
    a.SetActive(false);
    b.SetActive(true);
    EXPECT_FALSE(c.activeInHierarchy()) << "a is still inactive";
    a.SetActive(true);
    EXPECT_TRUE(c.activeInHierarchy());

    b.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(a.activeInHierarchy());
    // A new object starts with its own flag on even here, so it becomes active without a call of
    // its own once its ancestors are.
    GameObject& born = c.CreateChild("born");
    EXPECT_FALSE(born.activeInHierarchy()) << "a child created below an inactive object";
    EXPECT_TRUE(born.activeSelf());

    c.transform().SetParent(&a.transform());
    EXPECT_TRUE(c.activeInHierarchy());
    EXPECT_TRUE(born.activeInHierarchy());
    hidden.SetActive(true);
    EXPECT_TRUE(b.activeInHierarchy());
}

TEST_F(FrameWalkTest, ObjectMovedOutFromUnderADestroyedParentSurvivesAndKeepsUpdating) {
    GameObject& doomed = scene.CreateObject("doomed");
    GameObject& rescued = doomed.CreateChild("rescued");
    auto& recorder = rescued.AddComponent<Recorder>(journal, "rescued");
    GameObject& grandChild = rescued.CreateChild("grand");
    runtime.RunFrame();

    // Destroy only marks the object and everything below it; the removal comes with the next
    // frame. Until then, moving a branch out takes the mark off all of it.
    GameObject::Destroy(&doomed);
    EXPECT_TRUE(grandChild.IsDestroyed());
    rescued.transform().SetParent(nullptr);
    EXPECT_FALSE(rescued.IsDestroyed());
    EXPECT_FALSE(grandChild.IsDestroyed());
    const ObjectRef ref = rescued.Ref();
    runtime.RunFrames(2);
    EXPECT_EQ(ref.Get(), &rescued);
    EXPECT_EQ(recorder.updates, 3);
    EXPECT_EQ(scene.rootCount(), 1u);
}

TEST_F(FrameWalkTest, ObjectMovedUnderADestroyedParentGetsNoMoreUpdatesAndGoesWithIt) {
    GameObject& doomed = scene.CreateObject("doomed");
    GameObject& victim = scene.CreateObject("victim");
    victim.AddComponent<Recorder>(journal, "v");
    runtime.RunFrame();
    TakeJournal();

    GameObject::Destroy(&doomed);
    // The mark works the other way too: an object put below a marked parent is marked at once and
    // goes with it. It gets no Update in the last frame, only OnDisable and OnDestroy.
    victim.transform().SetParent(&doomed.transform());
    EXPECT_TRUE(victim.IsDestroyed());
    const ObjectRef ref = victim.Ref();
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("v.OnDisable", "v.OnDestroy"));
    EXPECT_FALSE(ref);
}

TEST_F(FrameWalkTest, ObjectsMovedBetweenScenesFollowTheOrderOfTheirNewScene) {
    SceneManager& scenes = runtime.sceneManager();
    Scene& other = scenes.CreateScene("Other");
    GameObject& traveller = scene.CreateObject("traveller");
    traveller.AddComponent<Recorder>(journal, "traveller");
    GameObject& child = traveller.CreateChild("child");
    auto& carried = child.AddComponent<Recorder>(journal, "child");
    scene.CreateObject("stay").AddComponent<Recorder>(journal, "stay");
    other.CreateObject("native").AddComponent<Recorder>(journal, "native");
    runtime.RunFrame();
    TakeJournal();

    // traveller becomes the last root of Other and brings its child along. The fixture's scene is
    // walked before Other, so both now run after native.
    scenes.MoveObjectToScene(traveller, other);
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()),
                ElementsAre("stay.Update", "native.Update", "traveller.Update", "child.Update"));

    GameObject& keeper = other.CreateObject("keeper");
    keeper.AddComponent<Recorder>(journal, "keeper");
    // Objects kept across loads are walked after those of the scenes, so keeper goes last.
    scenes.DontDestroyOnLoad(keeper);
    // Root 0 is stay, as traveller has left the scene. A new parent in another scene moves the
    // child there too, which needs no separate call.
    child.transform().SetParent(&scene.GetRoot(0).transform());
    EXPECT_EQ(child.scene(), &scene);
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("stay.Update", "child.Update", "native.Update",
                                                    "traveller.Update", "keeper.Update"));
    EXPECT_EQ(carried.updates, 3);

    // Takes stay and child with it, child because its parent now lives there; traveller is spared
    // since it belongs to Other.
    scenes.Unload(scene);
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("native.Update", "traveller.Update", "keeper.Update"));
}

TEST_F(FrameWalkTest, ObjectMovedToAnotherSceneDuringTheWalkIsUpdatedOnce) {
    SceneManager& scenes = runtime.sceneManager();
    Scene& other = scenes.CreateScene("Other");
    auto& mover = scene.CreateObject("mover").AddComponent<Scripted>();
    GameObject& traveller = scene.CreateObject("traveller");
    auto& recorder = traveller.AddComponent<Recorder>(journal, "traveller");
    other.CreateObject("native").AddComponent<Recorder>(journal, "native");
    runtime.RunFrame();
    TakeJournal();

    // traveller goes from a scene being walked to one still to come. It gets its turn at the old
    // place, before native, and must not get a second at the new one.
    mover.onUpdate = [&] {
        scenes.MoveObjectToScene(traveller, other);
        mover.onUpdate = nullptr;
    };
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("traveller.Update", "native.Update"));
    EXPECT_EQ(recorder.updates, 2);
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("native.Update", "traveller.Update"));
}

TEST(LoneSceneWalkTest, SceneDrivenByItselfWalksItsHierarchyInOrder) {
    // Declared before the scene and so destroyed after it, because the recorders write to it for
    // as long as the scene lives.
    std::vector<std::string> journal;
    Runtime runtime;
    Scene lone("Lone");
    GameObject& root = lone.CreateObject("root");
    GameObject& second = lone.CreateObject("second");
    second.AddComponent<Recorder>(journal, "second");
    root.CreateChild("child").AddComponent<Recorder>(journal, "child");
    root.AddComponent<Recorder>(journal, "root");
    journal.clear();

    // Called directly, without a scene manager's frame. All Starts come before the first Update,
    // and both go depth first: child runs before second though it was created later.
    lone.RunUpdate(1);
    lone.RunLateUpdate(1);
    EXPECT_THAT(journal,
                ElementsAre("root.Start", "child.Start", "second.Start", "root.Update", "child.Update",
                            "second.Update", "root.LateUpdate", "child.LateUpdate", "second.LateUpdate"));
    journal.clear();
    second.transform().SetAsFirstSibling();
    lone.RunUpdate(2);
    EXPECT_THAT(journal, ElementsAre("second.Update", "root.Update", "child.Update"));
    journal.clear();
}

// Counts its Update calls without writing anything, so that a frame of them allocates nothing by itself.
class Counting : public Component {
public:
    int updates = 0;
    int lateUpdates = 0;
    // May be empty, in which case Update only counts; calling an empty std::function would throw.
    std::function<void()> onUpdate;

protected:
    void Update() override {
        ++updates;
        if (onUpdate) {
            onUpdate();
        }
    }
    void LateUpdate() override { ++lateUpdates; }
};

class Inert : public Component {};

TEST_F(FrameWalkTest, FramesWithoutCreationOrDestructionAllocateNothing) {
    GameObject& pool = scene.CreateObject("pool");
    std::vector<GameObject*> copies;
    for (int i = 0; i < 300; ++i) {
        GameObject& copy = pool.CreateChild("copy");
        copy.AddComponent<Inert>();
        copy.AddComponent<Counting>();
        copy.SetActive(i % 10 == 0);
        copies.push_back(&copy);
    }
    GameObject& board = scene.CreateObject("board");
    for (int i = 0; i < 20; ++i) {
        board.CreateChild("tile").AddComponent<Inert>();
    }
    // Lends and returns copies from inside the frame, as a game's pools do while the board settles.
    auto& lender = board.AddComponent<Counting>();
    int turn = 0;
    // Switches one copy per frame in rotation. Copy 3 starts inactive and is switched in turns 3,
    // 303 and 603, so it is active when the measuring begins.
    lender.onUpdate = [&] {
        const std::size_t index = static_cast<std::size_t>(turn++ % 300);
        copies[index]->SetActive(!copies[index]->activeSelf());
    };
    runtime.RunFrames(700); // every copy has been lent once and the buffers have grown to size
    const int lentBefore = copies[3]->GetComponent<Counting>()->updates;

    {
        AllocationCounter counter;
        runtime.RunFrames(600);
        EXPECT_EQ(counter.count(), 0u);
    }
    // 700 frames before the measuring and 600 during it.
    EXPECT_EQ(lender.updates, 1300);
    EXPECT_GT(copies[3]->GetComponent<Counting>()->updates, lentBefore) << "the lent copies took part";

    AllocationCounter counter;
    board.CreateChild("new");
    EXPECT_GT(counter.count(), 0u) << "the counter sees this binary's allocations";
}

} // namespace
} // namespace Lumora::Engine::Testing
