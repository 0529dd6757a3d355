#pragma once

#include "core/while_preloading_scene.h"
#include "engine/component.h"

namespace Lumora::Core {

// Keeps its object off while its scene is loaded behind another one: OnPreload deactivates it,
// OnActivation activates it again. For what must neither run nor show before its scene is the active one.
class DisableWhilePreloadingScene : public Engine::Component, public WhilePreloadingScene {
public:
    void OnPreload() override;
    void OnActivation() override;
};

} // namespace Lumora::Core
