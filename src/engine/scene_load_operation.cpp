/*
 * Runs a completion callback at once when the scene is already built, else queues it for
 * SceneManager::ProcessLoads.
 */
#include "engine/scene_load_operation.h"

namespace Lumora::Engine {

void SceneLoadOperation::OnCompleted(std::function<void(Scene&)> callback) {
    if (!callback) {
        return;
    }
    if (done_ && scene_ != nullptr) {
        callback(*scene_);
        return;
    }
    completed_.push_back(std::move(callback));
}

} // namespace Lumora::Engine
