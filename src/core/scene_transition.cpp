/*
 * Changes scenes behind a fade. PerformTransition builds an overlay in the scene that survives
 * changes and starts Run on the overlay's own component; Run fades the image in, swaps the scenes,
 * fades it out and destroys the overlay. That component also keeps the count IsUnderWay reads, so
 * the count falls with the overlay, however the routine ended.
 */
#include "core/scene_transition.h"

#include "core/while_preloading_scene.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/run_static.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/wait.h"

#include <algorithm>

namespace Lumora::Core {

namespace {

struct TransitionsUnderWaySlot {
    static constexpr const char* Name = "SceneTransition::IsUnderWay";
    // A count rather than a flag, so overlapping transitions keep IsUnderWay true until the last
    // overlay is gone.
    int value = 0;
};
constexpr Engine::RunValue<TransitionsUnderWaySlot> transitionsUnderWay;

// Carries the transition's routine, so that it stops only with the overlay; counts as a change under
// way for as long as the overlay lives.
class TransitionOverlay final : public Engine::Component {
public:
    TransitionOverlay() { ++transitionsUnderWay; }
    ~TransitionOverlay() override { --transitionsUnderWay; }
};

// Fades the overlay's image to `to` over `seconds`, one step per frame.
Engine::Routine FadeOverlay(Engine::Image* image, float to, float seconds) {
    const Engine::Clock& clock = Engine::Runtime::Get().clock();
    const double start = clock.Time();
    const float from = image->color.a;
    while (true) {
        // The elapsed share of the fade, capped at 1 so a long frame cannot overshoot. Fading from
        // 0 to 1 over 0.5 seconds, 0.125 seconds in gives t = 0.25 and alpha 0.25. A length of 0
        // or less takes 1 at once, which avoids dividing by zero.
        const float t =
            seconds > 0.0f ? static_cast<float>(std::min(1.0, (clock.Time() - start) / seconds)) : 1.0f;
        image->color.a = from + (to - from) * t;
        if (t >= 1.0f) {
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

} // namespace

bool SceneTransition::IsUnderWay() {
    return transitionsUnderWay > 0;
}

void SceneTransition::PerformTransition() {
    Engine::SceneManager& scenes = Engine::Runtime::Get().sceneManager();
    Engine::GameObject& overlay = scenes.dontDestroyOnLoadScene().CreateObject("SceneTransitionOverlay");
    auto& canvas = overlay.AddComponent<Engine::Canvas>();
    canvas.sortingOrder = 32767;
    Engine::GameObject& fill = overlay.CreateChild("Fade");
    auto& rect = fill.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    fill.AddComponent<Engine::Image>().color = color.WithAlpha(0.0f);
    // Run takes the scene name and duration by value, so its frame holds its own copies and does
    // not need this component afterwards.
    overlay.AddComponent<TransitionOverlay>().StartRoutine(Run(&overlay, scene, duration));
}

Engine::Routine SceneTransition::Run(Engine::GameObject* overlay, std::string scene, float duration) {
    Engine::Image* image = overlay->Find("Fade")->GetComponent<Engine::Image>();
    co_await FadeOverlay(image, 1.0f, duration * 0.5f);
    co_await Engine::WaitEndOfFrame();
    Engine::SceneManager& scenes = Engine::Runtime::Get().sceneManager();
    if (Engine::Scene* target = scenes.GetScene(scene)) {
        // Loaded behind the current scene (the loading screen's case): its roots hear that it is active.
        Engine::Scene* previous = scenes.ActiveScene();
        scenes.SetActiveScene(*target);
        // When the target is already the active scene nothing is unloaded, but its roots are still
        // notified.
        if (previous != nullptr && previous != target) {
            scenes.Unload(*previous);
        }
        NotifySceneActivated(*target);
    } else if (scenes.IsRegistered(scene)) {
        scenes.Load(scene, Engine::LoadSceneMode::Single);
    } else {
        Engine::Log::Warn("No scene named {} to change to", scene);
    }
    co_await FadeOverlay(image, 0.0f, duration * 0.5f);
    Engine::GameObject::Destroy(overlay);
}

} // namespace Lumora::Core
