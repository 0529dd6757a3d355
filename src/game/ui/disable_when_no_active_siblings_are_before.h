#pragma once

#include "engine/component.h"

namespace Lumora::Engine {
class GameObject;
class Transform;
} // namespace Lumora::Engine

namespace Lumora::Game::UI {

// Switches a component on exactly when some earlier sibling of `obj` is active itself: a separator
// drawn only between entries, never before the first.
class DisableWhenNoActiveSiblingsAreBefore : public Engine::Component {
public:
    Engine::GameObject* obj = nullptr;
    Engine::Component* component = nullptr;

    void UpdateComponentStatus();
    // Due only once the parent has changed.
    std::uint64_t NextFrameDue(std::uint64_t lastFrame) const override;

protected:
    void Awake() override;
    // The engine has no hook for a new parent: the parent is compared once per frame.
    void Update() override;

private:
    Engine::Transform* parentSeen_ = nullptr;
};

} // namespace Lumora::Game::UI
