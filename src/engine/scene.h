#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {

class Component;
class GameObject;
class SceneManager;

// A named set of root objects; it owns its roots, which own their subtrees. Usually created and
// driven by the SceneManager; a test may also build a lone Scene and drive it itself.
class Scene {
public:
    explicit Scene(std::string name);
    // Runs OnDisable and OnDestroy of what is still alive, then frees it.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    SceneManager* manager() const { return manager_; }
    // False once unloaded (the scene may linger until the end-of-frame sweep frees it).
    bool isLoaded() const { return loaded_; }

    // A new active root, at the end of the roots.
    GameObject& CreateObject(std::string objectName);

    std::size_t rootCount() const { return roots_.size(); }
    GameObject& GetRoot(std::size_t index) const; // throws std::out_of_range
    // Root by name, or a '/'-separated path starting with a root's name; nullptr if none.
    GameObject* Find(std::string_view path) const;

    // Frame phases of this scene alone; the SceneManager runs them over all its scenes at once.
    void RunUpdate(std::uint64_t frame);
    void RunLateUpdate(std::uint64_t frame);
    // Frees the objects marked by GameObject::Destroy, after their OnDisable and OnDestroy.
    void SweepDestroyed();
    // Runs the hooks of every object and frees them all.
    void DestroyAllObjects();

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend struct ComponentDriver;

    std::string name_;
    SceneManager* manager_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> walk_; // reused snapshot of one update walk
    bool loaded_ = true;
    bool sweepNeeded_ = false;
};

} // namespace Lumora::Engine
