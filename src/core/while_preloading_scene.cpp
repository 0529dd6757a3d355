/*
 * Tells the WhilePreloadingScene components on a scene's root objects that the scene was preloaded
 * or activated; both notifications walk a list that RootListeners collects beforehand.
 */
#include "core/while_preloading_scene.h"

#include "engine/game_object.h"
#include "engine/scene.h"

#include <vector>

namespace Lumora::Core {

namespace {

// Gathered first: a hook may add, move or destroy roots.
std::vector<WhilePreloadingScene*> RootListeners(const Engine::Scene& scene) {
    std::vector<WhilePreloadingScene*> listeners;
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        if (auto* listener = scene.GetRoot(i).GetComponent<WhilePreloadingScene>()) {
            listeners.push_back(listener);
        }
    }
    return listeners;
}

} // namespace

void NotifyScenePreloaded(Engine::Scene& scene) {
    // The list is built once, before the first call, so roots added by a hook are not told in this
    // round.
    for (WhilePreloadingScene* listener : RootListeners(scene)) {
        listener->OnPreload();
    }
}

void NotifySceneActivated(Engine::Scene& scene) {
    for (WhilePreloadingScene* listener : RootListeners(scene)) {
        listener->OnActivation();
    }
}

} // namespace Lumora::Core
