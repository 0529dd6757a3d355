#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {
class Animator;
class Button;
} // namespace Lumora::Engine

namespace Lumora::Core {

class BaseScene;

// The base of every popup: a screen object built from a template that the scene's popup stack loads by
// resource path, and destroys when it closes.
class Popup : public Engine::Component {
public:
    // Set by the stack when the popup is opened.
    BaseScene* parentScene = nullptr;
    // Placed on the main canvas even when the scene has a safe-area canvas.
    bool putOutsideSafeArea = false;
    // No dimming panel; placed in the scene's full-screen popup container.
    bool isFullscreen = false;
    Engine::Event<> onOpen;
    // Raised when closing begins.
    Engine::Event<> onClose;
    // Played with the state "Close" when the popup closes; the object is destroyed half a second after.
    std::vector<Engine::Animator*> animators;
    // Seconds between the start of closing and the actual close; 0 or less: at once.
    float closingDelay = 0.0f;
    // The resource path the stack opened it from.
    std::string resourcePath;

    static constexpr float DefaultPanelAlpha = 0.5234375f;
    static constexpr float CloseAnimationTime = 0.5f;

    void Close();
    void CloseNow();
    Engine::Routine CloseAfter(float delay);
    virtual Engine::Routine DestroyPopup();
    virtual float GetPanelAlpha() const { return DefaultPanelAlpha; }

    // From Close until the object is destroyed.
    bool IsClosing() const { return closing_; }
    // Whether the popup will close without anyone's help (a timed popup): the scene counts it as
    // closing from the start.
    virtual bool ClosesByItself() const { return false; }

    // The button on the object called `name` in the popup's tree ("Play", "Close", "Buy0"), for the front
    // end and the scenario runner that press buttons by name; the first one depth-first in sibling
    // order, skipping inactive objects, so a hidden button is not there. Null when there is none.
    Engine::Button* FindButton(std::string_view name) const;

protected:
    // Fills `animators` with the object's own animator when the template left the list empty.
    void Awake() override;
    // Raises onOpen. Subclasses that add their own start call this first.
    void Start() override;

private:
    bool closing_ = false;
};

} // namespace Lumora::Core
