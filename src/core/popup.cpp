/*
 * Runs a popup's life from opening to destruction. Start raises onOpen; Close raises onClose and
 * reaches CloseNow directly or through the CloseAfter routine. CloseNow then tells the parent
 * scene, plays "Close" on the animators and leaves the destruction to DestroyPopup.
 */
#include "core/popup.h"

#include "core/base_scene.h"
#include "engine/animator.h"
#include "engine/button.h"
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
    // Set before onClose is raised, so a listener that calls Close again returns at the check
    // above.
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
    // With no animation to wait for, the object goes at once instead of after CloseAnimationTime.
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

namespace {

Engine::Button* FindButtonUnder(const Engine::GameObject& object, std::string_view name) {
    if (!object.activeSelf()) {
        return nullptr;
    }
    if (object.name == name) {
        // A matching name without a Button does not end the search; the object's children are
        // still tried.
        if (auto* button = object.GetComponent<Engine::Button>()) {
            return button;
        }
    }
    const Engine::Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        if (Engine::Button* found = FindButtonUnder(transform.GetChild(i).gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Engine::Button* Popup::FindButton(std::string_view name) const {
    return FindButtonUnder(gameObject(), name);
}

Engine::Routine Popup::DestroyPopup() {
    co_await Engine::WaitSeconds(CloseAnimationTime);
    Engine::GameObject::Destroy(&gameObject());
}

} // namespace Lumora::Core
