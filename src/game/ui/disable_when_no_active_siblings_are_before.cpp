/*
 * Enables or disables a component by looking at the siblings in front of an object. The check runs
 * at start-up and in the frame after this object's own parent changes; after other changes, such
 * as a sibling being hidden, UpdateComponentStatus has to be called.
 */
#include "game/ui/disable_when_no_active_siblings_are_before.h"

#include "engine/clock.h"
#include "engine/game_object.h"

namespace Lumora::Game::UI {

void DisableWhenNoActiveSiblingsAreBefore::Awake() {
    parentSeen_ = transform().parent();
    UpdateComponentStatus();
}

std::uint64_t DisableWhenNoActiveSiblingsAreBefore::NextFrameDue(std::uint64_t lastFrame) const {
    return transform().parent() != parentSeen_ ? lastFrame + 1 : Engine::Clock::Never;
}

void DisableWhenNoActiveSiblingsAreBefore::Update() {
    if (transform().parent() != parentSeen_) {
        parentSeen_ = transform().parent();
        UpdateComponentStatus();
    }
}

void DisableWhenNoActiveSiblingsAreBefore::UpdateComponentStatus() {
    if (component == nullptr) {
        return;
    }
    if (obj != nullptr && obj->transform().parent() != nullptr) {
        const Engine::Transform& parent = *obj->transform().parent();
        const std::size_t before = obj->transform().GetSiblingIndex();
        // The first child has no predecessors, so the loop is skipped and the component goes off.
        // At index 2, one active child at 0 or 1 is enough to switch it on.
        for (std::size_t i = 0; i < before; ++i) {
            if (parent.GetChild(i).gameObject().activeSelf()) {
                component->SetEnabled(true);
                return;
            }
        }
    }
    component->SetEnabled(false);
}

} // namespace Lumora::Game::UI
