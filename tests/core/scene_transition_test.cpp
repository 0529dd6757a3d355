// The faded change of scene that popups and the loading screen perform.

#include "core/scene_transition.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/runtime.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

namespace Lumora::Core::Testing {
namespace {

TEST(SceneTransitionTest, FadesInChangesToTheOpenTargetSceneAtFullOpacityAndFadesOut) {
    Engine::Runtime runtime;
    Engine::SceneManager& scenes = runtime.sceneManager();
    Engine::Scene& from = scenes.CreateScene("Loading");
    Engine::Scene& to = scenes.CreateScene("GameScene");
    scenes.SetActiveScene(from);
    auto& transition = from.CreateObject("Popup").AddComponent<SceneTransition>();
    transition.scene = "GameScene";
    transition.duration = 1.0f;

    transition.PerformTransition();
    Engine::GameObject* overlay = scenes.dontDestroyOnLoadScene().Find("SceneTransitionOverlay");
    ASSERT_NE(overlay, nullptr);
    const Engine::Image* fade = overlay->Find("Fade")->GetComponent<Engine::Image>();
    runtime.RunFrames(15);
    EXPECT_NEAR(fade->color.a, 0.5f, 1e-4) << "half way in after a quarter of the duration";
    EXPECT_EQ(scenes.ActiveScene(), &from);
    runtime.RunFrames(16);
    EXPECT_EQ(scenes.ActiveScene(), &to) << "changed once opaque";
    EXPECT_EQ(scenes.GetScene("Loading"), nullptr) << "the scene it left is unloaded";
    runtime.RunFrames(31);
    EXPECT_EQ(scenes.dontDestroyOnLoadScene().Find("SceneTransitionOverlay"), nullptr)
        << "faded out and gone";
}

} // namespace
} // namespace Lumora::Core::Testing
