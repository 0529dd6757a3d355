/*
 * Drives a scene manager through a real runtime and checks when scenes open, activate, update and
 * close. The fixture registers three scenes whose builders add a recorder, so lifecycle calls land
 * as strings in one shared journal, and most tests compare that journal or the manager's state
 * before and after frames are run. Loading and unloading change the manager's state at once, while
 * Start, updates and the destruction of closed scenes wait for a frame, so the placing of RunFrame
 * calls matters.
 */
#include "engine/scene_manager.h"
#include "engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Lumora::Engine::Testing {
namespace {

using ::testing::ElementsAre;

class SceneManagerTest : public ::testing::Test {
protected:
    // Declared before the runtime so that it is destroyed after it: recorders that write while the
    // runtime shuts down still have a live journal.
    std::vector<std::string> journal;
    Runtime runtime;
    SceneManager& scenes = runtime.sceneManager();

    void SetUp() override {
        for (const char* name : {"Loading", "Game", "PostGame"}) {
            // The name is captured as a pointer, which stays valid after the loop because it
            // points to a string literal.
            scenes.RegisterScene(name, [this, name](Scene& scene) {
                scene.CreateObject(std::string(name) + "Root").AddComponent<Recorder>(journal, name);
            });
        }
    }
    // Empties the journal as it returns it, so each check sees just the events since the previous
    // take.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
};

TEST_F(SceneManagerTest, SingleLoadReplacesTheOpenScenesAndActivatesTheNewOne) {
    Scene& loading = scenes.Load("Loading");
    EXPECT_EQ(scenes.ActiveScene(), &loading);
    EXPECT_THAT(TakeJournal(), ElementsAre("Loading.Awake", "Loading.OnEnable"));

    Scene& game = scenes.Load("Game");
    EXPECT_EQ(scenes.ActiveScene(), &game);
    // The replaced scene can still be queried here, because it is closed but not destroyed until a
    // frame runs.
    EXPECT_FALSE(loading.isLoaded());
    EXPECT_EQ(scenes.GetScene("Loading"), nullptr);
    EXPECT_EQ(scenes.sceneCount(), 1u);
    // Awake and OnEnable run inside Load; Start is held for the next frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("Game.Awake", "Game.OnEnable"))
        << "the old scene closes at the sweep";

    // The new scene goes through its whole frame before the old one gets OnDisable and OnDestroy,
    // so teardown comes last.
    runtime.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("Game.Start", "Game.Update", "Game.LateUpdate",
                                           "Loading.OnDisable", "Loading.OnDestroy"));
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveSceneAndBothUpdate) {
    Scene& loading = scenes.Load("Loading");
    Scene& game = scenes.Load("Game", LoadSceneMode::Additive);
    EXPECT_EQ(scenes.ActiveScene(), &loading);
    EXPECT_EQ(scenes.sceneCount(), 2u);
    // Drops the Awake and OnEnable entries of both loads, leaving the frame's own events to
    // compare.
    TakeJournal();
    runtime.RunFrame();
    // Phases run across scenes, not scene by scene: both Starts come before the first Update, and
    // both Updates before the first LateUpdate.
    EXPECT_THAT(TakeJournal(), ElementsAre("Loading.Start", "Game.Start", "Loading.Update", "Game.Update",
                                           "Loading.LateUpdate", "Game.LateUpdate"));

    std::vector<std::string> changes;
    scenes.activeSceneChanged.Subscribe([&](Scene& scene) { changes.push_back(scene.name()); });
    EXPECT_TRUE(scenes.SetActiveScene(game));
    // Activating the scene that is already active succeeds but raises no event, which is why one
    // change is recorded for two calls.
    EXPECT_TRUE(scenes.SetActiveScene(game));
    EXPECT_THAT(changes, ElementsAre("Game"));
    EXPECT_TRUE(scenes.Unload(loading));
    // A scene that is already closed can be neither unloaded again nor made active, and the failed
    // attempts leave the active scene alone.
    EXPECT_FALSE(scenes.Unload(loading));
    EXPECT_FALSE(scenes.SetActiveScene(loading));
    EXPECT_EQ(scenes.ActiveScene(), &game);
}

TEST_F(SceneManagerTest, DontDestroyOnLoadObjectsSurviveSingleLoads) {
    Scene& loading = scenes.Load("Loading");
    GameObject& manager = loading.CreateObject("Manager");
    manager.AddComponent<Recorder>(journal, "Manager");
    const ObjectRef ref = manager.Ref();
    scenes.DontDestroyOnLoad(manager);
    EXPECT_EQ(manager.scene(), &scenes.dontDestroyOnLoadScene());

    scenes.Load("Game");
    runtime.RunFrame();
    scenes.Load("PostGame");
    runtime.RunFrame();
    // The same address after two Single loads shows that the object itself was moved to the
    // persistent scene, not copied. Its two updates match the two frames run.
    EXPECT_EQ(ref.Get(), &manager);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Manager.Update"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Manager.OnDestroy"), 0);

    // A child cannot be made persistent on its own; the call throws even though its parent already
    // is.
    GameObject& child = manager.CreateChild("child");
    EXPECT_THROW(scenes.DontDestroyOnLoad(child), std::invalid_argument);
}

TEST_F(SceneManagerTest, HeldBackAsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    scenes.Load("Loading");
    std::shared_ptr<SceneLoadOperation> operation = scenes.LoadAsync("Game", LoadSceneMode::Additive);
    // Must be cleared before the first frame, since a load with activation allowed can finish in
    // that frame.
    operation->allowSceneActivation = false;
    EXPECT_EQ(operation->progress(), 0.0f);
    runtime.RunFrame();
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    runtime.RunFrames(10);
    EXPECT_FALSE(operation->isDone());
    // While activation is held back the scene is not built at all, so it cannot be found by name
    // either.
    EXPECT_EQ(scenes.GetScene("Game"), nullptr);

    std::vector<std::string> completed;
    operation->OnCompleted([&](Scene& scene) {
        completed.push_back(scene.name() + "@" + std::to_string(runtime.clock().Frame()));
    });
    // Setting the flag does nothing by itself; the next frame builds the scene. That is frame 12:
    // 1 frame to reach 0.9, 10 spent waiting, 1 to activate.
    operation->allowSceneActivation = true;
    runtime.RunFrame();
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(operation->progress(), 1.0f);
    EXPECT_THAT(completed, ElementsAre("Game@12"));
    ASSERT_NE(operation->scene(), nullptr);
    EXPECT_EQ(operation->scene(), scenes.GetScene("Game"));
    EXPECT_EQ(scenes.ActiveScene()->name(), "Loading");

    bool late = false;
    operation->OnCompleted([&](Scene&) { late = true; });
    EXPECT_TRUE(late) << "registered after the end: called at once";
}

TEST_F(SceneManagerTest, AsyncLoadIsDoneInTheFirstFrameAfterTheRequest) {
    auto operation = scenes.LoadAsync("Game", LoadSceneMode::Single);
    // Even with nothing to wait for, the load never completes inside LoadAsync itself, so the
    // caller has time to hold back activation or add a callback.
    EXPECT_FALSE(operation->isDone());
    runtime.RunFrame();
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(scenes.ActiveScene(), operation->scene());
}

TEST_F(SceneManagerTest, SlowBackgroundLoadRisesTowardNinetyPercentAndIsBuiltOnlyWhenItHasLoaded) {
    scenes.backgroundLoadFrames = 60;
    auto operation = scenes.LoadAsync("Game", LoadSceneMode::Additive);
    runtime.RunFrames(30);
    // Progress is 0.9 scaled by the share of frames done: 0.9 * 30 / 60 = 0.45.
    EXPECT_NEAR(operation->progress(), 0.45f, 1e-5f);
    EXPECT_FALSE(operation->isDone()) << "activation allowed, but the scene has not loaded yet";
    EXPECT_EQ(scenes.GetScene("Game"), nullptr);
    // Brings the total to 59 of 60 frames, one short of the end, so the next single frame must
    // finish the load.
    runtime.RunFrames(29);
    EXPECT_FALSE(operation->isDone());
    runtime.RunFrame();
    EXPECT_TRUE(operation->isDone()) << "built in the frame its load ends";
    EXPECT_NE(scenes.GetScene("Game"), nullptr);
}

TEST_F(SceneManagerTest, SceneMayUnloadItselfFromOneOfItsComponents) {
    struct SelfUnloader : Component {
        // Closes the scene while one of its own components is still running, so the scene and the
        // component have to outlive this call.
        void Update() override { gameObject().scene()->manager()->Unload(*gameObject().scene()); }
    };
    Scene& game = scenes.Load("Game");
    game.CreateObject("unloader").AddComponent<SelfUnloader>();
    runtime.RunFrame();
    EXPECT_EQ(scenes.sceneCount(), 0u);
    EXPECT_EQ(scenes.ActiveScene(), nullptr);
    // A runtime with no open scene must still get through a frame.
    runtime.RunFrame();
}

TEST_F(SceneManagerTest, SceneUnloadedDuringUpdateGetsNoMoreUpdatesThatFrame) {
    struct Unloads : Component {
        void Update() override { gameObject().scene()->manager()->Unload("Game"); }
    };
    Scene& loading = scenes.Load("Loading");
    loading.CreateObject("unloader").AddComponent<Unloads>();
    // Loaded after Loading, so its Update would come later in the same frame, after the unloader
    // has already closed it.
    scenes.Load("Game", LoadSceneMode::Additive);
    TakeJournal();
    runtime.RunFrame();
    // Game has its Start, since that phase precedes the unload, but neither Update nor LateUpdate;
    // its teardown still waits for the end of the frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("Loading.Start", "Game.Start", "Loading.Update",
                                           "Loading.LateUpdate", "Game.OnDisable", "Game.OnDestroy"));
}

TEST_F(SceneManagerTest, MovedObjectsBelongToTheirNewSceneAndKeepTheirWorldPosition) {
    Scene& loading = scenes.Load("Loading");
    Scene& game = scenes.Load("Game", LoadSceneMode::Additive);
    GameObject& parent = loading.CreateObject("parent");
    parent.transform().SetLocalPosition({10.0f, 0.0f});
    GameObject& carried = parent.CreateChild("carried");
    carried.transform().SetLocalPosition({1.0f, 2.0f});
    GameObject& grandChild = carried.CreateChild("grand");

    // The object leaves its parent and becomes a root of the new scene, taking its children along.
    // Its world position holds: parent (10, 0) plus local (1, 2) gives (11, 2).
    scenes.MoveObjectToScene(carried, game);
    EXPECT_EQ(carried.parent(), nullptr);
    EXPECT_EQ(carried.scene(), &game);
    EXPECT_EQ(grandChild.scene(), &game);
    EXPECT_EQ(carried.transform().position(), Vector3(11.0f, 2.0f));
    EXPECT_EQ(game.Find("carried/grand"), &grandChild);

    scenes.Unload(loading);
    // The frame destroys the old scene with the former parent, which must not take the moved
    // object with it.
    runtime.RunFrame();
    EXPECT_EQ(game.Find("carried"), &carried);
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedWithTheirName) {
    try {
        scenes.Load("Nowhere");
        FAIL() << "loaded an unknown scene";
    } catch (const std::invalid_argument& error) {
        // The message has to quote the requested name, so a mistyped scene can be spotted from the
        // error alone.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("'Nowhere'"));
    }
    EXPECT_THROW(scenes.LoadAsync("Nowhere"), std::invalid_argument);
    EXPECT_EQ(scenes.sceneCount(), 0u);
}

TEST_F(SceneManagerTest, BuilderThatThrowsLeavesNoHalfBuiltSceneOpen) {
    scenes.RegisterScene("Broken", [](Scene& scene) {
        // Creates an object before throwing, so there is something half built to discard.
        scene.CreateObject("half");
        throw std::runtime_error("template missing");
    });
    EXPECT_THROW(scenes.Load("Broken", LoadSceneMode::Additive), std::runtime_error);
    EXPECT_EQ(scenes.GetScene("Broken"), nullptr);
    // Runs a frame after the failed load to show that what the builder left behind does not
    // disturb it.
    runtime.RunFrame();
}

} // namespace
} // namespace Lumora::Engine::Testing
