/*
 * Sets paired triggers on enabling; surplus entries of the longer list and null animators are
 * skipped.
 */
#include "game/ui/set_animation_trigger.h"

#include "engine/animator.h"

#include <algorithm>

namespace Lumora::Game::UI {

void SetAnimationTrigger::OnEnable() {
    const std::size_t count = std::min(animator.size(), trigger.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (animator[i] != nullptr) {
            animator[i]->SetTrigger(trigger[i]);
        }
    }
}

} // namespace Lumora::Game::UI
