// The faded change of scene that popups and the loading screen perform.

#include "core/disable_while_preloading_scene.h"
#include "core/scene_transition.h"
#include "core/while_preloading_scene.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/runtime.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Lumora::Core::Testing {
namespace {

TEST(SceneTransitionTest, FadesInChangesToTheOpenTargetSceneAtFullOpacityAndFadesOut) {
    Engine::Runtime runtime;
    Engine::SceneManager& scenes = runtime.sceneManager();
    Engine::Scene& from = scenes.CreateScene("Loading");
    Engine::Scene& to = scenes.CreateScene("GameScene");
    scenes.SetActiveScene(from);
    // The transition sits in the scene that is being left, so its own object goes away with that
    // scene in the middle of the change.
    auto& transition = from.CreateObject("Popup").AddComponent<SceneTransition>();
    transition.scene = "GameScene";
    transition.duration = 1.0f;

    transition.PerformTransition();
    // The overlay is looked up in the scene that survives changes of scene; in the old scene it
    // would vanish before it could fade out.
    Engine::GameObject* overlay = scenes.dontDestroyOnLoadScene().Find("SceneTransitionOverlay");
    ASSERT_NE(overlay, nullptr);
    const Engine::Image* fade = overlay->Find("Fade")->GetComponent<Engine::Image>();
    // The duration of 1 s is split into half a second in and half a second out, so 15 of the 30
    // frames of fading in give an alpha of 0.5.
    runtime.RunFrames(15);
    EXPECT_NEAR(fade->color.a, 0.5f, 1e-4) << "half way in after a quarter of the duration";
    EXPECT_EQ(scenes.ActiveScene(), &from);
    // This makes 31 frames, one more than the fade in needs.
    runtime.RunFrames(16);
    EXPECT_EQ(scenes.ActiveScene(), &to) << "changed once opaque";
    EXPECT_EQ(scenes.GetScene("Loading"), nullptr) << "the scene it left is unloaded";
    // Another 30 frames of fading out and one to spare, 62 in all.
    runtime.RunFrames(31);
    EXPECT_EQ(scenes.dontDestroyOnLoadScene().Find("SceneTransitionOverlay"), nullptr)
        << "faded out and gone";
}

// Records each hook with the name of the active scene at that moment.
class PreloadJournal final : public Engine::Component, public WhilePreloadingScene {
public:
    explicit PreloadJournal(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPreload() override { journal_.push_back("preload in " + ActiveName()); }
    void OnActivation() override { journal_.push_back("activation in " + ActiveName()); }

private:
    static std::string ActiveName() {
        // No scene may be active at all, in which case the pointer is null and the journal says
        // so.
        const Engine::Scene* active = Engine::Runtime::Get().sceneManager().ActiveScene();
        return active != nullptr ? active->name() : "none";
    }
    // A reference, so that several components write into one list and the order of their hooks can
    // be compared.
    std::vector<std::string>& journal_;
};

TEST(SceneTransitionTest, ARootOfAPreloadedTargetHearsOfItsActivationOnceTheTargetIsActive) {
    Engine::Runtime runtime;
    Engine::SceneManager& scenes = runtime.sceneManager();
    Engine::Scene& from = scenes.CreateScene("Loading");
    Engine::Scene& to = scenes.CreateScene("GameScene");
    scenes.SetActiveScene(from);
    std::vector<std::string> journal;
    to.CreateObject("Journal").AddComponent<PreloadJournal>(journal);
    // Below a root, so not told: only roots are.
    to.CreateObject("Holder").CreateChild("Nested").AddComponent<PreloadJournal>(journal);
    Engine::GameObject& hidden = to.CreateObject("Hidden");
    hidden.AddComponent<DisableWhilePreloadingScene>();
    // Called by hand in place of a loading screen. It runs while the other scene is still active,
    // which is why the journal reads "preload in Loading".
    NotifyScenePreloaded(to);
    EXPECT_FALSE(hidden.activeSelf()) << "off while the other scene shows";

    auto& transition = from.CreateObject("Screen").AddComponent<SceneTransition>();
    transition.scene = "GameScene";
    transition.PerformTransition();
    // The duration is left at its default, with which the overlay becomes opaque on frame 30:
    // after 29 frames nothing may have changed yet.
    runtime.RunFrames(29);
    EXPECT_FALSE(hidden.activeSelf()) << "still off while the overlay fades in";
    runtime.RunFrames(1);
    EXPECT_TRUE(hidden.activeSelf()) << "on again once its scene is active";
    // One pair of entries proves that the nested component was passed over; it would have written
    // a second pair.
    EXPECT_EQ(journal, (std::vector<std::string>{"preload in Loading", "activation in GameScene"}));
}

} // namespace
} // namespace Lumora::Core::Testing
