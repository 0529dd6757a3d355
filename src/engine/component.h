#pragma once

#include "engine/routine.h"
#include "engine/routine_handle.h"

#include <cstdint>
#include <vector>

namespace Lumora::Engine {

class GameObject;
class Scene;
class Transform;

// Base of every behaviour attached to a GameObject. Created only through GameObject::AddComponent,
// which attaches the component before its constructor body runs, so gameObject() is usable there.
//
// Hooks, with the guarantees callers may rely on:
//  - Awake: once, when the object is first active in the hierarchy (at AddComponent when it already
//    is), even if the component itself is disabled.
//  - OnEnable / OnDisable: whenever "enabled and active in hierarchy" turns on / off: SetEnabled,
//    SetActive on the object or any ancestor, re-parenting, destruction.
//  - Start: once, in the first update walk where the component is enabled and active, before any
//    Update. A component created during frame F starts at frame F + 1 at the earliest.
//  - Update / LateUpdate: each frame while enabled and active, after Start. LateUpdate runs after the
//    frame's routines and tweens.
//  - Order: the update walk (every pending Start, then the Updates) and the late walk each go over the
//    components eligible when the walk begins, in hierarchy order: the open scenes in the order they
//    were opened, then the DontDestroyOnLoad scene; within a scene its roots in order, depth-first in
//    sibling order, each object's components in the order they were added before those of its
//    children. Each is checked again just before its call, so one switched off before its turn is
//    skipped, and one switched off and on again keeps its turn. One that becomes eligible during a
//    walk (added, enabled, activated) waits for the next walk. Re-parenting and sibling moves change
//    the order from the next walk on; no component gets two Updates or two LateUpdates in a frame.
//  - OnDestroy: once, when the destroyed object is swept at the end of the frame (or its scene is
//    unloaded), after OnDisable, and only if Awake ran.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs `routine` on the current runtime, tied to this component: it stops when the object is
    // deactivated in the hierarchy or destroyed. Like a seasoned engine, starting on an inactive
    // object does nothing but log a warning and returns an id that is not running. The returned id
    // stays valid for StopRoutine and RoutineScheduler::IsRunning.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // For fast-forward (Runtime::SkipIdleFrames): the first frame after `lastFrame`, the last one run,
    // in which this component's Update or LateUpdate may change something, if nothing else happens in
    // between. The default, the next frame, is always right. Clock::Never suits a hook that only brings
    // its object in line with what other code changed: it runs again in the next frame that runs.
    virtual std::uint64_t NextFrameDue(std::uint64_t lastFrame) const { return lastFrame + 1; }

protected:
    Component();

    virtual void Awake() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    friend struct ComponentDriver;

    static constexpr std::uint32_t NoSlot = UINT32_MAX;

    // Override these like the hooks above. The base versions are private so that they can only be
    // reached when a component does not override them: reaching one tells the frame loop it never
    // needs to visit that component for that phase again.
    virtual void Update();
    virtual void LateUpdate();
    // Called after the component's object moved to another scene, for components that a scene keeps a
    // registry of (colliders, cameras).
    virtual void SceneChanged(Scene* /*from*/) {}

    // Brings the hooks in line with the current state; idempotent, so re-entrant changes from inside
    // hooks settle correctly.
    void RefreshState();
    // Puts the component on its scene's list of frame-loop candidates if it now belongs there. Asked on
    // every change of state, mostly of components already listed or with nothing to run per frame.
    void Enlist() {
        if (liveSlot_ == NoSlot && enabled_ && !dying_ && NeedsFrameLoop()) {
            EnlistInScene();
        }
    }
    void EnlistInScene();
    void Delist();
    // Tells the scene that its cached update walks may no longer hold.
    void WalkChanged() const;
    bool NeedsFrameLoop() const { return !started_ || overridesUpdate_ || overridesLateUpdate_; }

    GameObject* gameObject_;
    std::vector<RoutineHandle> routines_;
    std::uint64_t bornFrame_ = 0;       // no Start/Update in the frame the component was created
    std::uint64_t lastUpdateFrame_ = 0; // one Update per frame even if moved between scenes mid-walk
    std::uint64_t lastLateUpdateFrame_ = 0;
    std::uint32_t index_ = 0;         // position among its object's components
    std::uint32_t liveSlot_ = NoSlot; // position in its scene's candidate list
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false; // OnEnable has been called without a matching OnDisable
    bool dying_ = false;        // its object is being swept: no more enabling
    bool destroyCalled_ = false;
    bool overridesUpdate_ = true; // until the base Update is reached
    bool overridesLateUpdate_ = true;
};

} // namespace Lumora::Engine
