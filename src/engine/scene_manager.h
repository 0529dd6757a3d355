#pragma once

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/scene_load_operation.h"
#include "engine/transform.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {

class GameObject;

enum class LoadSceneMode : std::uint8_t {
    Single,   // unloads every open scene (not the DontDestroyOnLoad one) and activates the new one
    Additive, // opens the scene beside the others; the active scene stays
};

// The open scenes, the active one and the scene builders by name. Scenes are built by C++ functions
// registered under their name. Unloading is deferred to the end-of-frame sweep, so a scene may be
// unloaded from inside one of its own components.
class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    static constexpr std::string_view DontDestroyOnLoadSceneName = "DontDestroyOnLoad";

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Replaces any builder of that name.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;

    // An empty open scene without a builder; it becomes the active scene if there is none.
    Scene& CreateScene(std::string name);
    // Builds the registered scene now. Throws std::invalid_argument for an unknown name.
    Scene& Load(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Throws std::invalid_argument for an unknown name.
    std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view name,
                                                  LoadSceneMode mode = LoadSceneMode::Additive);
    // Closes the scene now (it is no longer found or updated) and frees it at the end-of-frame sweep.
    // Returns false for a scene that is not open. The active scene passes to the first open scene.
    bool Unload(Scene& scene);
    bool Unload(std::string_view name);

    Scene* ActiveScene() const { return active_; }
    // Returns false (and changes nothing) for a scene that is not open.
    bool SetActiveScene(Scene& scene);
    // First open scene with that name, else nullptr.
    Scene* GetScene(std::string_view name) const;
    std::size_t sceneCount() const { return open_.size(); }
    Scene& GetSceneAt(std::size_t index) const; // throws std::out_of_range

    // Moves a root object into the scene that survives Single loads. Throws std::invalid_argument for
    // an object that has a parent.
    void DontDestroyOnLoad(GameObject& object);
    // Moves an object into `scene` as a root (detaching it from its parent, keeping its world position).
    void MoveObjectToScene(GameObject& object, Scene& scene);
    Scene& dontDestroyOnLoadScene() { return *persistent_; }

    // The budget a window front end gives to uploading loaded pictures each frame. Headless it is only
    // kept; loading code sets it as the stages require.
    int assetUploadTimeSliceMs = 20;
    // Frames the background part of a LoadAsync takes, at least one; more stand in for a scene that is
    // slow to load, in tests of what waits for it.
    int backgroundLoadFrames = 1;

    Event<Scene&> activeSceneChanged;

    // Frame phases, run by the Runtime.
    void ProcessLoads(std::uint64_t frame);
    void RunUpdate(std::uint64_t frame);
    void RunLateUpdate(std::uint64_t frame);
    void SweepDestroyed();
    // For fast-forward: the first frame after `lastFrame` in which a scene load, an unload or a
    // component of an open scene has something to do; Clock::Never for none.
    std::uint64_t NextFrameDue(std::uint64_t lastFrame) const;
    // Unloads and frees every scene at once, running their hooks.
    void CloseAll();

private:
    Scene& Open(std::string name, bool makeActive);
    Scene& Build(std::string_view name, LoadSceneMode mode);
    // Asked twice a frame and nearly always answered by the kept walk, so that answer is inline.
    const std::vector<Component*>& CollectWalk(std::uint64_t frame, bool late) {
        const PhaseWalk& walk = walks_[late ? 1 : 0];
        if (walk.epoch == Scene::walkEpoch_ && walk.hierarchyVersion == Transform::hierarchyVersion() &&
            frame <= walk.lastFrame) {
            return walk.components;
        }
        return GatherWalk(frame, late);
    }
    const std::vector<Component*>& GatherWalk(std::uint64_t frame, bool late);

    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> open_;
    std::vector<std::unique_ptr<Scene>> closing_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads_;
    // The last walk of each phase (update, late) over all scenes, kept while nothing it was made from
    // changed: Scene::walkEpoch_, the hierarchy, and no component born after lastFrame coming of age.
    struct PhaseWalk {
        std::vector<Component*> components;
        std::uint64_t epoch = 0;
        std::uint64_t hierarchyVersion = 0;
        std::uint64_t lastFrame = 0;
    };
    PhaseWalk walks_[2];
    Scene* active_ = nullptr;
};

} // namespace Lumora::Engine
