/*
 * Checks the button's own flag before its component state and canvas groups; a refused press
 * raises nothing and returns false.
 */
#include "engine/button.h"

#include "engine/canvas_group.h"
#include "engine/game_object.h"

namespace Lumora::Engine {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

bool Button::Press() {
    if (!IsInteractable()) {
        return false;
    }
    onClick.Raise();
    return true;
}

} // namespace Lumora::Engine
