#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Lumora::Engine {

class Scene;

// A scene loading "in the background". Headless, the background part takes the scene manager's
// backgroundLoadFrames (one by default: over in the first frame after the request), the progress rising
// evenly toward 0.9 meanwhile; with activation held back it then waits at progress 0.9 until
// allowSceneActivation is set, and the scene is built and done in the first frame after that.
class SceneLoadOperation {
public:
    bool allowSceneActivation = true;

    const std::string& sceneName() const { return sceneName_; }
    // 0 when requested, 0.9 once loaded and held back, 1 when done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // The built scene once done, else nullptr.
    Scene* scene() const { return scene_; }

    // Called when the operation is done, in registration order; at once if it already is.
    void OnCompleted(std::function<void(Scene&)> callback);

private:
    friend class SceneManager;

    std::string sceneName_;
    std::vector<std::function<void(Scene&)>> completed_;
    Scene* scene_ = nullptr;
    float progress_ = 0.0f;
    int framesLoaded_ = 0;
    bool loaded_ = false; // past the background part, waiting for activation
    bool additive_ = false;
    bool done_ = false;
};

} // namespace Lumora::Engine
