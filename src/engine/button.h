#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace Lumora::Engine {

// A pressable area. Press() stands for a completed click (pointer down and up on the button): the
// front end and the scenario runner call it after their own hit test.
class Button : public Component {
public:
    Event<> onClick;
    bool interactable = true;

    // Enabled, on an object active in the hierarchy, interactable, and every canvas group above
    // allows interaction.
    bool IsInteractable() const;
    // Raises onClick when interactable; answers whether it did.
    bool Press();
};

} // namespace Lumora::Engine
