/*
 * Switches its object off on preload and on at activation, whatever its earlier state.
 */
#include "core/disable_while_preloading_scene.h"

#include "engine/game_object.h"

namespace Lumora::Core {

void DisableWhilePreloadingScene::OnPreload() {
    gameObject().SetActive(false);
}

void DisableWhilePreloadingScene::OnActivation() {
    gameObject().SetActive(true);
}

} // namespace Lumora::Core
