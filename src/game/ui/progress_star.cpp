/*
 * Shows a star's state through its sprite, with an animation on lighting.
 */
#include "game/ui/progress_star.h"

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/image.h"

namespace Lumora::Game::UI {

void ProgressStar::Awake() {
    animator = gameObject().GetComponent<Engine::Animator>();
    if (image != nullptr) {
        image->sprite = offSprite;
    }
}

// Without an animator the star still lights, only without the pop.
void ProgressStar::Activate() {
    if (image != nullptr) {
        image->sprite = onSprite;
    }
    if (animator != nullptr) {
        animator->SetTrigger(PopTrigger);
    }
}

// No flag is kept; the picture's sprite is the state.
bool ProgressStar::IsOn() const {
    return image != nullptr && image->sprite == onSprite;
}

} // namespace Lumora::Game::UI
