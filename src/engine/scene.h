#pragma once

#include "engine/collider_index.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {

class Camera;
class Collider2D;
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

    // Colliders that picks in this scene consider (enabled, on objects active in the hierarchy).
    std::size_t colliderCount() const { return colliders_.size(); }

    // Frame phases of this scene alone; the SceneManager runs them over all its scenes at once.
    void RunUpdate(std::uint64_t frame);
    void RunLateUpdate(std::uint64_t frame);
    // Frees the objects marked by GameObject::Destroy, after their OnDisable and OnDestroy.
    void SweepDestroyed();
    // Runs the hooks of every object and frees them all.
    void DestroyAllObjects();

private:
    friend class Camera;
    friend class Collider2D;
    friend class ColliderIndex;
    friend class Physics2D;
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend struct ComponentDriver;

    // Sort key of one candidate: its object's path of sibling indices, held in liveKeyPath_.
    struct LiveKey {
        Component* component;
        std::uint32_t pathStart;
        std::uint32_t pathLength;
    };

    std::string name_;
    SceneManager* manager_ = nullptr;
    // Before the roots, so that objects freed with the scene still find them. The live colliders (what
    // a pick walks) and the enabled cameras in creation order: each scene answers picks of its own.
    std::vector<Collider2D*> colliders_;
    // Of the same colliders; a pick brings it up to date, hence mutable.
    mutable ColliderIndex colliderIndex_;
    std::vector<Camera*> cameras_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    // The components that may need Start, Update or LateUpdate, kept here rather than found by a walk
    // of the hierarchy each frame: most objects are inactive pool copies or have nothing to do per
    // frame. Right after each compaction it holds exactly those enabled on an active object and not
    // known to skip all three; in between it may also hold ones switched off since, and a null where a
    // freed one was.
    std::vector<Component*> live_;
    std::vector<LiveKey> liveKeys_;          // reused by the sort
    std::vector<LiveKey> liveKeysMerged_;    // reused by the sort
    std::vector<LiveKey> liveKeysRest_;      // reused by the sort
    std::vector<std::uint32_t> liveKeyPath_; // reused by the sort
    std::vector<Component*> walk_;           // reused snapshot of one update walk
    std::vector<GameObject*> marked_;        // reused by the sweep
    // The last walk of each phase (update, late), handed out again while nothing it was made from has
    // changed: walkVersion_ goes up whenever a candidate joins or leaves the list, is switched on or off,
    // starts, is destroyed or stops needing a phase; hierarchy moves show in Transform::hierarchyVersion.
    struct CachedWalk {
        std::vector<Component*> components;
        std::uint64_t walkVersion = 0;
        std::uint64_t hierarchyVersion = 0;
        std::uint64_t lastFrame = 0; // the last frame it holds for: a component born after it ends its use
    };
    CachedWalk cachedWalks_[2];
    // Marks a change to what the walks are made from. The value comes from a count shared by every scene
    // of the thread, so a walk gathered over several scenes tells in one look that none of them changed.
    void WalkChanged() { walkVersion_ = ++walkEpoch_; }
    static inline thread_local std::uint64_t walkEpoch_ = 0;
    std::uint64_t walkVersion_ = ++walkEpoch_; // a cached walk at 0 was never made
    bool liveSorted_ = true;                   // live_ is in hierarchy order
    // walkVersion_ and Transform::hierarchyVersion at the last compaction: while both hold, every listed
    // component still qualifies (any change of one that does moves walkVersion_) and the list is as it was.
    std::uint64_t compactedWalkVersion_ = 0;
    std::uint64_t compactedHierarchyVersion_ = 0;
    bool loaded_ = true;
    bool sweepNeeded_ = false;
};

} // namespace Lumora::Engine
