#include "core/popup.h"

#include "core/base_scene.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/wait.h"

namespace Lumora::Core {

void Popup::Awake() {
    if (animators.empty()) {
        if (auto* animator = gameObject().GetComponent<Engine::Animator>()) {
            animators.push_back(animator);
        }
    }
}

void Popup::Start() {
    onOpen.Raise();
}

void Popup::Close() {
    if (closing_) {
        return;
    }
    closing_ = true;
    onClose.Raise();
    if (closingDelay <= 0.0f) {
        CloseNow();
    } else {
        StartRoutine(CloseAfter(closingDelay));
    }
}

Engine::Routine Popup::CloseAfter(float delay) {
    co_await Engine::WaitSeconds(delay);
    CloseNow();
}

void Popup::CloseNow() {
    closing_ = true;
    if (parentScene != nullptr) {
        parentScene->ClosePopup();
    }
    if (animators.empty()) {
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    for (Engine::Animator* animator : animators) {
        if (animator != nullptr) {
            animator->Play("Close");
        }
    }
    StartRoutine(DestroyPopup());
}

Engine::Routine Popup::DestroyPopup() {
    co_await Engine::WaitSeconds(CloseAnimationTime);
    Engine::GameObject::Destroy(&gameObject());
}

} // namespace Lumora::Core
