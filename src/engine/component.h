#pragma once

#include "engine/routine.h"
#include "engine/routine_handle.h"

#include <cstdint>
#include <vector>

namespace Lumora::Engine {

class GameObject;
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

protected:
    Component();

    virtual void Awake() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    friend struct ComponentDriver;

    // Brings the hooks in line with the current state; idempotent, so re-entrant changes from inside
    // hooks settle correctly.
    void RefreshState();

    GameObject* gameObject_;
    std::vector<RoutineHandle> routines_;
    std::uint64_t bornFrame_ = 0;       // no Start/Update in the frame the component was created
    std::uint64_t lastUpdateFrame_ = 0; // one Update per frame even if moved between scenes mid-walk
    std::uint64_t lastLateUpdateFrame_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false; // OnEnable has been called without a matching OnDisable
    bool dying_ = false;        // its object is being swept: no more enabling
    bool destroyCalled_ = false;
};

} // namespace Lumora::Engine
