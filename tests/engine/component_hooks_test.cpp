/*
 * Pins down when the engine calls component hooks: on adding, activation, enabling and
 * reparenting, and phase by phase within a frame. Most tests build a small object tree in the
 * fixture's scene, let Recorder components append lines to the shared journal, and compare it with
 * an exact sequence. TakeJournal empties the journal as it returns it, so an expectation covers
 * just what happened since the previous call, and a bare call drops setup noise. Scripted
 * components make changes from inside a hook, to show how a running walk copes with them.
 */
#include "engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace Lumora::Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using HooksTest = EngineTest;

TEST_F(HooksTest, AddedToActiveObjectAwakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
    GameObject& object = scene.CreateObject("A");
    object.AddComponent<Recorder>(journal, "a");
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Awake", "a.OnEnable"));

    // Awake and OnEnable already ran inside AddComponent. Start waits for the frame and is then
    // used up, so the second frame lists only the two update hooks.
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Update", "a.LateUpdate"));
}

TEST_F(HooksTest, EveryPendingStartOfAFrameRunsBeforeItsFirstUpdate) {
    scene.CreateObject("A").AddComponent<Recorder>(journal, "a");
    scene.CreateObject("B").AddComponent<Recorder>(journal, "b");
    TakeJournal();
    runtime.RunFrame();
    // The frame goes phase by phase over all components, not component by component: an order such
    // as a.Start, a.Update, b.Start would fail here.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(HooksTest, UpdateWalkIsDepthFirstInSiblingOrder) {
    GameObject& root = scene.CreateObject("root");
    GameObject& left = root.CreateChild("left");
    // Recorders are added as leftChild, right, left, root, while the expected walk is root, left,
    // leftChild, right. A walk in order of adding would therefore fail.
    left.CreateChild("leftChild").AddComponent<Recorder>(journal, "leftChild");
    root.CreateChild("right").AddComponent<Recorder>(journal, "right");
    left.AddComponent<Recorder>(journal, "left");
    root.AddComponent<Recorder>(journal, "root");
    // This frame uses up the Start hooks, so the next one journals updates alone.
    runtime.RunFrame();
    TakeJournal();
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("root.Update", "left.Update", "leftChild.Update", "right.Update",
                                           "root.LateUpdate", "left.LateUpdate", "leftChild.LateUpdate",
                                           "right.LateUpdate"));
}

TEST_F(HooksTest, InactiveObjectDefersAwakeUntilFirstActivation) {
    GameObject& object = scene.CreateObject("A");
    // Must come before AddComponent, which on an active object would run Awake at once.
    object.SetActive(false);
    object.AddComponent<Recorder>(journal, "a");
    runtime.RunFrames(3);
    EXPECT_THAT(TakeJournal(), IsEmpty());

    object.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Awake", "a.OnEnable"));
    // Awake belongs to the first activation only; from here on, toggling the object yields just
    // the OnDisable and OnEnable pair.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.OnDisable", "a.OnEnable"));
}

TEST_F(HooksTest, DisabledComponentAwakesButNeitherEnablesNorStartsUntilEnabled) {
    GameObject& object = scene.CreateObject("A");
    // Disables itself in its constructor, so it is already off when AddComponent would call
    // OnEnable. Disabling it after AddComponent returned would be too late: OnEnable would be in
    // the journal.
    struct DisabledAtBirth : Recorder {
        DisabledAtBirth(std::vector<std::string>& journal) : Recorder(journal, "d") { SetEnabled(false); }
    };
    auto& component = object.AddComponent<DisabledAtBirth>(journal);
    runtime.RunFrames(2);
    // Awake depends on the object being active, not on the component being enabled. Two frames add
    // neither Start nor Update, and there is no OnDisable because OnEnable never ran.
    EXPECT_THAT(TakeJournal(), ElementsAre("d.Awake"));

    component.SetEnabled(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("d.OnEnable"));
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("d.Start", "d.Update", "d.LateUpdate"));

    component.SetEnabled(false);
    component.SetEnabled(true);
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("d.OnDisable", "d.OnEnable", "d.Update", "d.LateUpdate"))
        << "Start runs once only";
}

// Who receives OnDisable / OnEnable when a parent's active flag changes: only the components whose
// "enabled and active in hierarchy" really changes.
TEST_F(HooksTest, ParentActivationReachesExactlyTheDescendantsWhoseStateChanges) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = parent.CreateChild("child");
    GameObject& hiddenChild = parent.CreateChild("hidden");
    GameObject& grandChild = child.CreateChild("grand");
    parent.AddComponent<Recorder>(journal, "parent");
    child.AddComponent<Recorder>(journal, "child");
    auto& disabled = grandChild.AddComponent<Recorder>(journal, "grandDisabled");
    grandChild.AddComponent<Recorder>(journal, "grand");
    // Deactivated before its recorder is added, so that recorder has not awoken yet; this is why
    // the last step of the test expects Awake as well as OnEnable.
    hiddenChild.SetActive(false);
    hiddenChild.AddComponent<Recorder>(journal, "hidden");
    disabled.SetEnabled(false);
    TakeJournal();

    // Parents are told before children. "grandDisabled" and "hidden" stay silent, since they were
    // off already and nothing changes for them.
    parent.SetActive(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("parent.OnDisable", "child.OnDisable", "grand.OnDisable"));
    // Only the state derived from the ancestors changes; the grandchild keeps its own flag, which
    // lets the parent's reactivation bring it back.
    EXPECT_FALSE(grandChild.activeInHierarchy());
    EXPECT_TRUE(grandChild.activeSelf());

    parent.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("parent.OnEnable", "child.OnEnable", "grand.OnEnable"));

    // The parent is active again, so the object's own flag was the last thing holding it back.
    hiddenChild.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("hidden.Awake", "hidden.OnEnable"));
}

TEST_F(HooksTest, InactiveAncestorStopsUpdatesOfTheWholeSubtree) {
    GameObject& parent = scene.CreateObject("parent");
    auto& child = parent.CreateChild("child").AddComponent<Recorder>(journal, "child");
    runtime.RunFrame();
    parent.SetActive(false);
    runtime.RunFrames(5);
    // One update came from the frame before deactivation and none from the five frames after it;
    // one more frame once the parent is active makes 2.
    EXPECT_EQ(child.updates, 1);
    parent.SetActive(true);
    runtime.RunFrame();
    EXPECT_EQ(child.updates, 2);
}

TEST_F(HooksTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    GameObject& inactive = scene.CreateObject("inactive");
    inactive.SetActive(false);
    GameObject& moving = scene.CreateObject("moving");
    moving.AddComponent<Recorder>(journal, "m");
    TakeJournal();

    // SetActive is never called on the moving object: the change of parent alone makes it inactive
    // in the hierarchy, and a null parent makes it a root again.
    moving.transform().SetParent(&inactive.transform());
    EXPECT_THAT(TakeJournal(), ElementsAre("m.OnDisable"));
    moving.transform().SetParent(nullptr);
    EXPECT_THAT(TakeJournal(), ElementsAre("m.OnEnable"));
}

// A component that runs an action from one of its hooks.
class Scripted : public Component {
public:
    // Actions are assigned after AddComponent returns, so each hook checks for an empty function
    // first; calling an empty std::function throws.
    std::function<void()> onUpdate;
    // On an active object OnEnable and Awake run within AddComponent, before an action can be
    // assigned. Tests that use these two therefore deactivate the object first.
    std::function<void()> onEnable;
    std::function<void()> onAwake;

protected:
    void Awake() override {
        if (onAwake) {
            onAwake();
        }
    }
    void OnEnable() override {
        if (onEnable) {
            onEnable();
        }
    }
    void Update() override {
        if (onUpdate) {
            onUpdate();
        }
    }
};

TEST_F(HooksTest, ObjectsCreatedDuringAFrameStartAndUpdateFromTheNextFrame) {
    auto& spawner = scene.CreateObject("spawner").AddComponent<Scripted>();
    Recorder* spawned = nullptr;
    spawner.onUpdate = [&] {
        // The null check also limits the spawner to one object, although its Update runs in both
        // frames.
        if (spawned == nullptr) {
            // Appended after the spawner: a walk that picked up new objects would update it now.
            spawned = &scene.CreateObject("spawned").AddComponent<Recorder>(journal, "s");
        }
    };
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("s.Awake", "s.OnEnable"));
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("s.Start", "s.Update", "s.LateUpdate"));
}

TEST_F(HooksTest, ComponentDisabledByAnEarlierUpdateIsSkippedInTheSameFrame) {
    auto& first = scene.CreateObject("first").AddComponent<Scripted>();
    auto& second = scene.CreateObject("second").AddComponent<Recorder>(journal, "second");
    runtime.RunFrame();
    TakeJournal();
    // Set only after a full frame, so the second component's Start is already spent. The first
    // object is walked earlier, so the second misses both Update and LateUpdate of this frame and
    // journals OnDisable alone.
    first.onUpdate = [&] { second.SetEnabled(false); };
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("second.OnDisable"));
}

TEST_F(HooksTest, HookThatDeactivatesItsOwnObjectSettlesWithoutDoubleCalls) {
    GameObject& object = scene.CreateObject("A");
    object.SetActive(false);
    // Added before the recorder on purpose: its OnEnable must run while the recorder still waits
    // for Awake.
    auto& scripted = object.AddComponent<Scripted>();
    object.AddComponent<Recorder>(journal, "r");
    scripted.onEnable = [&] { object.SetActive(false); };
    object.SetActive(true);
    // The object went inactive again before the activation walk reached the recorder: it never woke.
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_FALSE(object.activeSelf());
    EXPECT_FALSE(scripted.isActiveAndEnabled());
    // The recorder is still asleep, so a second activation that got as far as it would show up as
    // "r.Awake".
    object.SetActive(true);
    EXPECT_THAT(TakeJournal(), IsEmpty()) << "the scripted component turns the object off again at once";
}

TEST_F(HooksTest, ComponentsKnowTheirObjectInTheirConstructor) {
    struct Curious : Component {
        std::string seen;
        // Reads gameObject() during construction, which works only if AddComponent ties the
        // component to its object before the constructor body and initializers run.
        Curious() : seen(gameObject().name) {}
    };
    GameObject& object = scene.CreateObject("named");
    EXPECT_EQ(object.AddComponent<Curious>().seen, "named");
}

TEST_F(HooksTest, ComponentAddedFromAwakeGetsItsOwnHooksOnce) {
    GameObject& object = scene.CreateObject("A");
    object.SetActive(false);
    auto& scripted = object.AddComponent<Scripted>();
    // The recorder joins the object while its components are being woken, so both AddComponent and
    // the running walk could reach it. Exactly one Awake and one OnEnable shows that only one of
    // them does.
    scripted.onAwake = [&] { object.AddComponent<Recorder>(journal, "late"); };
    object.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("late.Awake", "late.OnEnable"));
}

} // namespace
} // namespace Lumora::Engine::Testing
