// The update walk of a frame in which nothing changed is the last one handed out again; these cases
// change the scene between frames in the ways that must still show in the next walk.

#include "engine/random.h"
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

using WalkCacheTest = EngineTest;

TEST_F(WalkCacheTest, ComponentSwitchedOffBetweenFramesAndOnDuringTheWalkWaitsForTheNextFrame) {
    auto& first = scene.CreateObject("first").AddComponent<Scripted>();
    auto& late = scene.CreateObject("late").AddComponent<Recorder>(journal, "late");
    runtime.RunFrames(2);
    late.SetEnabled(false);
    first.onUpdate = [&] { late.SetEnabled(true); };
    TakeJournal();
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre()) << "it was off when the walk began";
    first.onUpdate = nullptr;
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("late.Update"));
}

// The late walk is made after the update walk: what the update walk switched on is in it, what it
// switched off is not.
TEST_F(WalkCacheTest, TheLateWalkSeesWhatTheUpdateWalkOfTheSameFrameSwitched) {
    auto& first = scene.CreateObject("first").AddComponent<Scripted>();
    auto& on = scene.CreateObject("on").AddComponent<Recorder>(journal, "on");
    auto& off = scene.CreateObject("off").AddComponent<Recorder>(journal, "off");
    runtime.RunFrames(3);
    on.SetEnabled(false);
    runtime.RunFrames(2); // the walks of both phases are made without it
    first.onUpdate = [&] {
        on.SetEnabled(true);
        off.SetEnabled(false);
    };
    TakeJournal();
    runtime.RunFrame();
    std::vector<std::string> late;
    for (const std::string& line : TakeJournal()) {
        if (line.ends_with(".LateUpdate")) {
            late.push_back(line);
        }
    }
    EXPECT_THAT(late, ElementsAre("on.LateUpdate"));
}

TEST_F(WalkCacheTest, ObjectUnderADestroyedParentMovedOutDuringTheWalkWaitsForTheNextFrame) {
    auto& first = scene.CreateObject("first").AddComponent<Scripted>();
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = parent.CreateChild("child");
    child.AddComponent<Recorder>(journal, "child");
    runtime.RunFrames(2);
    GameObject::Destroy(&parent);
    first.onUpdate = [&] { child.transform().SetParent(nullptr); };
    TakeJournal();
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre()) << "it was destroyed when the walk began";
    first.onUpdate = nullptr;
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("child.Update"));
}

// The walk over all open scenes is kept as a whole while none of them changes: a change in any one,
// opening or closing a scene, or an object moving to another scene shows in the next frame's walk.
TEST_F(WalkCacheTest, AChangeInAnyOpenSceneShowsInTheNextWalkOverAllScenes) {
    struct Case {
        const char* name;
        std::function<void(SceneManager&, Scene& second, Recorder& quiet)> change;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a component switched on in the second scene",
         [](SceneManager&, Scene&, Recorder& quiet) { quiet.SetEnabled(true); },
         {"a.Update", "b.Update", "quiet.Update"}},
        {"the second scene closed",
         [](SceneManager& manager, Scene& second, Recorder&) { manager.Unload(second); },
         {"a.Update"}},
        {"an object moved to the scene kept across loads",
         [](SceneManager& manager, Scene&, Recorder&) {
             manager.DontDestroyOnLoad(*manager.GetScene("Test")->Find("a"));
         },
         {"b.Update", "a.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines; // first: the runtime's shutdown hooks still write to it
        Runtime run;
        SceneManager& manager = run.sceneManager();
        manager.CreateScene("Test").CreateObject("a").AddComponent<Recorder>(lines, "a");
        Scene& second = manager.CreateScene("Second");
        second.CreateObject("b").AddComponent<Recorder>(lines, "b");
        auto& quiet = second.CreateObject("quiet").AddComponent<Recorder>(lines, "quiet");
        quiet.SetEnabled(false);
        run.RunFrames(3); // the second and third frames hand out the walk of the first
        c.change(manager, second, quiet);
        lines.clear();
        run.RunFrame();
        EXPECT_EQ(Updates(lines), c.expected);
    }
}

TEST_F(WalkCacheTest, AComponentOfASceneOpenedBetweenFramesJoinsTheWalk) {
    scene.CreateObject("a").AddComponent<Recorder>(journal, "a");
    runtime.RunFrames(3);
    runtime.sceneManager().CreateScene("Later").CreateObject("b").AddComponent<Recorder>(journal, "b");
    runtime.RunFrame(); // born in the frame before: it starts now
    TakeJournal();
    runtime.RunFrame();
    EXPECT_THAT(Updates(TakeJournal()), ElementsAre("a.Update", "b.Update"));
}

// Every Update walk of a long run of seeded changes made between frames equals the walk an independent
// depth-first pass over the hierarchy gives: enabled components of live, active objects, each object's
// components in the order they were added before its children's.
void ExpectedWalk(const GameObject& object, std::vector<std::string>& out) {
    if (!object.activeInHierarchy() || object.IsDestroyed()) {
        return;
    }
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (auto* recorder = dynamic_cast<Recorder*>(&object.GetComponentAt(i));
            recorder && recorder->enabled()) {
            out.push_back(recorder->label() + ".Update");
        }
    }
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        ExpectedWalk(object.transform().GetChild(i).gameObject(), out);
    }
}

TEST_F(WalkCacheTest, SeededChangesBetweenFramesAlwaysGiveTheHierarchyOrder) {
    Random random(7);
    std::vector<GameObject*> objects;
    std::vector<Recorder*> recorders;
    int made = 0;
    const auto add = [&](GameObject& object) {
        objects.push_back(&object);
        recorders.push_back(&object.AddComponent<Recorder>(journal, "c" + std::to_string(made++)));
    };
    for (int i = 0; i < 6; ++i) {
        add(scene.CreateObject("root"));
    }
    const auto pick = [&](const auto& list) {
        return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
    };
    for (int step = 0; step < 400; ++step) {
        // Zero to two changes, so that many frames reuse the walk before them.
        for (int change = random.Range(0, 3); change > 0; --change) {
            GameObject* object = pick(objects);
            switch (random.Range(0, 6)) {
            case 0:
                pick(recorders)->SetEnabled(random.Range(0, 2) == 0);
                break;
            case 1:
                object->SetActive(!object->activeSelf());
                break;
            case 2: {
                GameObject* parent = pick(objects);
                if (!parent->transform().IsChildOf(object->transform())) {
                    object->transform().SetParent(random.Range(0, 4) == 0 ? nullptr : &parent->transform());
                }
                break;
            }
            case 3:
                object->transform().SetSiblingIndex(static_cast<std::size_t>(random.Range(0, 4)));
                break;
            case 4:
                add(object->CreateChild("child"));
                break;
            default:
                recorders.push_back(&object->AddComponent<Recorder>(journal, "c" + std::to_string(made++)));
                break;
            }
        }
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < scene.rootCount(); ++i) {
            ExpectedWalk(scene.GetRoot(i), expected);
        }
        journal.clear();
        runtime.RunFrame();
        ASSERT_EQ(Updates(journal), expected) << "frame " << frame();
    }
    EXPECT_GT(objects.size(), 60u) << "the hierarchy grew deep and wide enough to mean something";
}

} // namespace
} // namespace Lumora::Engine::Testing
