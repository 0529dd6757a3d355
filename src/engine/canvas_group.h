/*
 * Answers how opaque an object is and whether it takes input by walking from the object itself up
 * through its parents. Nothing is cached, so a changed field or parent shows in the next query.
 */
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"

namespace Lumora::Engine {

// Opacity and interaction switches for a subtree of the layout. Groups multiply along the parent
// chain until one that ignores its parents; disabled groups have no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static float EffectiveAlpha(const GameObject& object) {
        float result = 1.0f;
        for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
            if (const CanvasGroup* group = at->GetComponent<CanvasGroup>(); group && group->enabled()) {
                // Multiplied before the break, so a group's own alpha still counts: 0.5 under a
                // parent group of 0.8 gives 0.4, or 0.5 if the inner one ignores its parents.
                result *= group->alpha;
                if (group->ignoreParentGroups) {
                    break;
                }
            }
        }
        return result;
    }

    static bool AllowsInteraction(const GameObject& object) {
        return Walk(object, [](const CanvasGroup& group) { return group.interactable; });
    }

    static bool BlocksRaycasts(const GameObject& object) {
        return Walk(object, [](const CanvasGroup& group) { return group.blocksRaycasts; });
    }

private:
    // A logical AND along the chain; with no enabled group on it the answer is true.
    template <typename Flag> static bool Walk(const GameObject& object, Flag flag) {
        for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
            if (const CanvasGroup* group = at->GetComponent<CanvasGroup>(); group && group->enabled()) {
                // Tested before ignoreParentGroups, so a group that cuts off its parents can still
                // refuse by its own flag.
                if (!flag(*group)) {
                    return false;
                }
                if (group->ignoreParentGroups) {
                    break;
                }
            }
        }
        return true;
    }
};

} // namespace Lumora::Engine
