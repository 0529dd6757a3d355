#pragma once

#include "engine/clock.h"
#include "engine/routine.h"
#include "engine/routine_handle.h"
#include "engine/routine_scheduler.h"
#include "engine/scene_manager.h"
#include "engine/tween_manager.h"

#include <cstdint>
#include <functional>

namespace Lumora::Engine {

// The frame loop and the services it drives. One runtime is current at a time: constructing one makes
// it current (tests construct their own); destroying the current one leaves none.
//
// RunFrame, in order: advance the clock; the input hook; finish due scene loads; every component's
// Start (when due) and Update; routines; tweens; LateUpdate; end-of-frame routines; the destroy sweep.
class Runtime {
public:
    Runtime();
    // Stops the routines and tweens first, then unloads every scene with its hooks.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();
    // Throws std::logic_error when no runtime exists.
    static Runtime& Get();
    // For test fixtures: forgets the current runtime without touching it.
    static void ResetCurrent();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    SceneManager& sceneManager() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }

    // Where the front end (window, scenario runner) feeds this frame's input.
    void SetInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }

    // Throws std::logic_error when called from inside a frame.
    void RunFrame();
    void RunFrames(std::uint64_t count);
    bool inFrame() const { return inFrame_; }

    RoutineHandle Start(Routine routine) { return routines_.Start(std::move(routine)); }

private:
    Clock clock_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    SceneManager scenes_;
    std::function<void()> inputHook_;
    bool inFrame_ = false;
};

} // namespace Lumora::Engine
