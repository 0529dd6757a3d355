#pragma once

namespace Lumora::Engine {
class Scene;
}

namespace Lumora::Core {

// Told about a scene that is loaded in the background while another one is shown: OnPreload once the
// scene has loaded (it is open while another scene is the active one), OnActivation once it has become the
// active scene. Only components of a scene's root objects are told.
class WhilePreloadingScene {
public:
    virtual void OnPreload() = 0;
    virtual void OnActivation() = 0;

protected:
    ~WhilePreloadingScene() = default;
};

// Calls OnPreload / OnActivation on the WhilePreloadingScene component of each root object of `scene`
// that has one, in root order. A root that a call destroys or moves away is not visited twice.
void NotifyScenePreloaded(Engine::Scene& scene);
void NotifySceneActivated(Engine::Scene& scene);

} // namespace Lumora::Core
