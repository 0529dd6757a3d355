#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"

#include <string>

namespace Lumora::Core {

// A faded change to another scene, carried by popups and the loading screen: an overlay of `color`
// fades in over half of `duration`, the scene changes at full opacity, and the overlay fades out over
// the other half. A target scene already open (loaded in the background) is made the active one, the
// scene it replaces is unloaded, and the target's roots are told through WhilePreloadingScene::OnActivation;
// a target not open is loaded in place of the open scenes. The overlay lives on its own canvas in the scene
// that survives scene changes, so the change goes on after the object that asked for it has gone with its
// scene.
class SceneTransition : public Engine::Component {
public:
    std::string scene = "<Insert scene name>";
    float duration = 1.0f;
    Engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};

    // Starts the change; a scene name the scene manager neither has open nor can build logs a warning
    // when the overlay is opaque, and the overlay fades out over the current scene.
    void PerformTransition();

    // Whether a change of the current run is still fading or swapping scenes: nothing the player can
    // act on until it ends.
    static bool IsUnderWay();

    // What runs on the overlay: fades and the scene swap.
    static Engine::Routine Run(Engine::GameObject* overlay, std::string scene, float duration);
};

} // namespace Lumora::Core
