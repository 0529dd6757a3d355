/*
 * Opens, builds, updates and closes scenes, with one persistent scene kept apart from the open
 * ones. A scene enters through Open, empty or then filled by its registered builder, and leaves
 * through Unload, which moves it to closing_ until SweepDestroyed runs its hooks and frees it. The
 * update phases run one walk joined from the open scenes and the persistent one. Asynchronous
 * loads wait in loads_ until ProcessLoads builds them the same way Load does.
 */
#include "engine/scene_manager.h"

#include "engine/clock.h"
#include "engine/component_driver.h"
#include "engine/game_object.h"
#include "engine/transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Lumora::Engine {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>(std::string(DontDestroyOnLoadSceneName))) {
    // The persistent scene never enters open_, so GetScene, sceneCount and the closing loop of a
    // Single load pass over it.
    persistent_->manager_ = this;
}

SceneManager::~SceneManager() {
    // Closing here runs the remaining hooks while the members they may reach through the manager
    // still exist.
    CloseAll();
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    if (!builder) {
        throw std::invalid_argument(fmt::format("scene '{}' needs a builder", name));
    }
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

Scene& SceneManager::Open(std::string name, bool makeActive) {
    open_.push_back(std::make_unique<Scene>(std::move(name)));
    Scene& scene = *open_.back();
    // Must be set before SetActiveScene, which refuses a scene whose manager is not this one.
    scene.manager_ = this;
    if (makeActive || active_ == nullptr) {
        SetActiveScene(scene);
    }
    return scene;
}

Scene& SceneManager::CreateScene(std::string name) {
    return Open(std::move(name), false);
}

Scene& SceneManager::Build(std::string_view name, LoadSceneMode mode) {
    // Looked up before anything closes, so an unknown name leaves the open scenes as they are. The
    // iterator survives a builder or listener that registers more scenes, because inserting into a
    // std::map keeps iterators valid.
    const auto builder = builders_.find(name);
    if (builder == builders_.end()) {
        throw std::invalid_argument(fmt::format("no scene is registered under the name '{}'", name));
    }
    if (mode == LoadSceneMode::Single) {
        active_ = nullptr; // no interim active scene while the old ones close
        while (!open_.empty()) {
            Unload(*open_.back());
        }
    }
    // Active before it is built, so that the new scene's Awake and OnEnable already see it active.
    Scene& scene = Open(std::string(name), mode == LoadSceneMode::Single);
    try {
        builder->second(scene);
    } catch (...) {
        // A half-built scene is closed like any other and waits for the sweep. After a Single load
        // the former scenes are already in closing_ and do not come back.
        Unload(scene);
        throw;
    }
    return scene;
}

Scene& SceneManager::Load(std::string_view name, LoadSceneMode mode) {
    return Build(name, mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadAsync(std::string_view name, LoadSceneMode mode) {
    // Checked at the request, so the caller gets the error here and not a later ProcessLoads.
    if (!IsRegistered(name)) {
        throw std::invalid_argument(fmt::format("no scene is registered under the name '{}'", name));
    }
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->sceneName_ = std::string(name);
    operation->additive_ = mode == LoadSceneMode::Additive;
    // The list shares ownership, so a caller that drops the returned operation does not cancel the
    // load.
    loads_.push_back(operation);
    return operation;
}

bool SceneManager::Unload(Scene& scene) {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->get() != &scene) {
            continue;
        }
        scene.loaded_ = false;
        // Moves the shared walk count, so the kept joined walk no longer matches and the next
        // CollectWalk gathers one without this scene.
        scene.WalkChanged();
        // Only the owning pointer moves; the scene keeps its address, so the reference stays valid
        // for the rest of the call and until the sweep.
        closing_.push_back(std::move(*it));
        open_.erase(it);
        if (active_ == &scene) {
            active_ = nullptr;
            // With no open scene left, active_ stays null and activeSceneChanged is not raised.
            if (!open_.empty()) {
                SetActiveScene(*open_.front());
            }
        }
        return true;
    }
    return false;
}

bool SceneManager::Unload(std::string_view name) {
    Scene* scene = GetScene(name);
    return scene != nullptr && Unload(*scene);
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.loaded_ || scene.manager_ != this || &scene == persistent_.get()) {
        return false;
    }
    // Choosing the scene that is already active succeeds without raising the event. For a new one
    // active_ is set first, so listeners already see it.
    if (active_ != &scene) {
        active_ = &scene;
        activeSceneChanged.Raise(scene);
    }
    return true;
}

Scene* SceneManager::GetScene(std::string_view name) const {
    for (const auto& scene : open_) {
        if (scene->name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene& SceneManager::GetSceneAt(std::size_t index) const {
    if (index >= open_.size()) {
        throw std::out_of_range(fmt::format("{} scenes are open, no scene {}", open_.size(), index));
    }
    return *open_[index];
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.parent() != nullptr) {
        throw std::invalid_argument(
            fmt::format("DontDestroyOnLoad takes root objects only; '{}' is below '{}'", object.name,
                        object.parent()->name));
    }
    MoveObjectToScene(object, *persistent_);
}

void SceneManager::MoveObjectToScene(GameObject& object, Scene& scene) {
    if (object.parent() != nullptr) {
        object.transform().SetParent(nullptr, true);
    }
    // A child moved within its own scene is finished here: SetParent has made it a root, and no
    // owner needs to change.
    if (object.scene_ == &scene) {
        return;
    }
    std::unique_ptr<GameObject> owned = object.DetachFromOwner();
    GameObject::AppendTo(scene.roots_, std::move(owned));
    object.SetSceneRecursive(&scene);
    // A marked object further down keeps its mark; the sweep of the new scene must look for it.
    scene.sweepNeeded_ = true;
}

void SceneManager::ProcessLoads(std::uint64_t /*frame*/) {
    // Operations requested while this runs are appended and wait for the next frame.
    const std::size_t count = loads_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer, not a reference: a builder or callback may request another load,
        // and the push_back can reallocate loads_.
        std::shared_ptr<SceneLoadOperation> operation = loads_[i];
        if (!operation->loaded_) {
            // With 3 frames the progress goes 0.3, 0.6, 0.9 and the third call sets loaded_. With
            // 1, or anything lower, the first call does so and can go on to build the scene at
            // once.
            const int frames = std::max(1, backgroundLoadFrames);
            ++operation->framesLoaded_;
            operation->loaded_ = operation->framesLoaded_ >= frames;
            operation->progress_ = operation->loaded_ ? 0.9f
                                                      : 0.9f * static_cast<float>(operation->framesLoaded_) /
                                                            static_cast<float>(frames);
        }
        // done_ can already be set if a callback threw in an earlier call and skipped the erase
        // below; the scene must not be built twice.
        if (!operation->loaded_ || !operation->allowSceneActivation || operation->done_) {
            continue;
        }
        Scene& scene = Build(operation->sceneName_,
                             operation->additive_ ? LoadSceneMode::Additive : LoadSceneMode::Single);
        // The result is complete before the callbacks run, so one that calls OnCompleted again has
        // its new callback run at once.
        operation->scene_ = &scene;
        operation->done_ = true;
        operation->progress_ = 1.0f;
        // Taken into a local, so whatever the callbacks captured is released after this step even
        // if the caller keeps the operation.
        std::vector<std::function<void(Scene&)>> callbacks = std::move(operation->completed_);
        operation->completed_.clear();
        for (auto& callback : callbacks) {
            callback(scene);
        }
    }
    std::erase_if(loads_,
                  [](const std::shared_ptr<SceneLoadOperation>& operation) { return operation->done_; });
}

const std::vector<Component*>& SceneManager::GatherWalk(std::uint64_t frame, bool late) {
    // Opening, closing or changing any scene moves the shared walk count, so while it and the hierarchy
    // hold (CollectWalk), every scene would hand out its cached walk again and the joined one holds too.
    PhaseWalk& walk = walks_[late ? 1 : 0];
    // Read before collecting, so a hierarchy change in the meantime leaves the stored version
    // outdated and the walk is gathered again.
    const std::uint64_t hierarchy = Transform::hierarchyVersion();
    walk.components.clear();
    std::uint64_t lastFrame = Clock::Never;
    const auto collect = [&](Scene& scene) {
        ComponentDriver::Collect(scene, frame, late, walk.components);
        // The joined walk lasts as long as its shortest-lived part: if two scenes hold until
        // frames 12 and 9, CollectWalk reuses it through 9 and gathers again for 10.
        lastFrame = std::min(lastFrame, scene.cachedWalks_[late ? 1 : 0].lastFrame);
    };
    for (const auto& scene : open_) {
        collect(*scene);
    }
    collect(*persistent_);
    walk.epoch = Scene::walkEpoch_;
    walk.hierarchyVersion = hierarchy;
    walk.lastFrame = lastFrame;
    return walk.components;
}

void SceneManager::RunUpdate(std::uint64_t frame) {
    // One snapshot over all scenes: objects moved between scenes mid-walk are neither missed nor run twice.
    // The walk is only read here; a hook that changes what it is made from makes the next one afresh.
    ComponentDriver::RunUpdate(CollectWalk(frame, false), frame);
}

void SceneManager::RunLateUpdate(std::uint64_t frame) {
    ComponentDriver::RunLateUpdate(CollectWalk(frame, true), frame);
}

void SceneManager::SweepDestroyed() {
    // Goes by index and rereads the size, since a hook that opens or unloads a scene would
    // invalidate iterators into open_.
    for (std::size_t i = 0; i < open_.size(); ++i) {
        open_[i]->SweepDestroyed();
    }
    persistent_->SweepDestroyed();
    // Unloading hooks may unload more scenes; each gets its turn.
    while (!closing_.empty()) {
        // The batch is moved out because hooks run below may add to closing_; its scenes are freed
        // together at the end of this pass, and the loop then takes the newcomers.
        std::vector<std::unique_ptr<Scene>> closing = std::move(closing_);
        closing_.clear();
        for (auto& scene : closing) {
            scene->DestroyAllObjects();
        }
    }
}

std::uint64_t SceneManager::NextFrameDue(std::uint64_t lastFrame) const {
    // A pending load counts even while its activation is held back, so the frames after it are not
    // skipped.
    if (!loads_.empty() || !closing_.empty()) {
        return lastFrame + 1;
    }
    std::uint64_t due = ComponentDriver::NextFrameDue(*persistent_, lastFrame);
    for (const auto& scene : open_) {
        // No answer can be earlier than the next frame, so the other scenes need not be asked.
        if (due == lastFrame + 1) {
            break;
        }
        due = std::min(due, ComponentDriver::NextFrameDue(*scene, lastFrame));
    }
    return due;
}

void SceneManager::CloseAll() {
    while (!open_.empty()) {
        Unload(*open_.back());
    }
    // Dropped loads are not built any more; an operation still held by a caller stays not done and
    // its callbacks do not run.
    loads_.clear();
    SweepDestroyed();
    // Comes after the sweep, so hooks of the closing scenes still find the persistent objects that
    // were not marked for destruction.
    persistent_->DestroyAllObjects();
    // Hooks of the persistent objects may have opened scenes again.
    while (!open_.empty()) {
        Unload(*open_.back());
    }
    SweepDestroyed();
    active_ = nullptr;
}

} // namespace Lumora::Engine
