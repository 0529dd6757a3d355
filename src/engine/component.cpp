#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

#include <algorithm>
#include <stdexcept>

namespace Lumora::Engine {

Component::Component() : gameObject_(detail::ConstructingOwner()) {
    if (gameObject_ == nullptr) {
        throw std::logic_error("components are created by GameObject::AddComponent");
    }
    if (const Runtime* runtime = Runtime::Current()) {
        bornFrame_ = runtime->clock().Frame();
    }
}

Component::~Component() {
    Delist();
}

void Component::Update() {
    overridesUpdate_ = false;
    WalkChanged();
}

void Component::LateUpdate() {
    overridesLateUpdate_ = false;
    WalkChanged();
}

void Component::WalkChanged() const {
    if (Scene* scene = gameObject_->scene_) {
        scene->WalkChanged();
    }
}

void Component::EnlistInScene() {
    if (!gameObject_->activeInHierarchy()) {
        return;
    }
    Scene* scene = gameObject_->scene_;
    if (scene == nullptr) {
        return;
    }
    liveSlot_ = static_cast<std::uint32_t>(scene->live_.size());
    scene->live_.push_back(this);
    scene->liveSorted_ = false;
    scene->WalkChanged();
}

void Component::Delist() {
    if (liveSlot_ == NoSlot) {
        return;
    }
    gameObject_->scene_->live_[liveSlot_] = nullptr;
    liveSlot_ = NoSlot;
    WalkChanged();
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) {
        return;
    }
    enabled_ = value;
    RefreshState();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !dying_ && gameObject_->activeInHierarchy();
}

void Component::RefreshState() {
    bool active = !dying_ && gameObject_->activeInHierarchy();
    if (active && !awoken_) {
        awoken_ = true;
        Awake();
        active = !dying_ && gameObject_->activeInHierarchy();
    }
    if (!active && !routines_.empty()) {
        StopAllRoutines();
    }
    // Only a listed candidate can be in a cached walk; one that joins the list says so in Enlist. So a
    // pooled tile, with nothing to run per frame, is lent and given back without making the walks afresh.
    const bool shouldBeEnabled = active && enabled_;
    if (shouldBeEnabled && !enabledState_) {
        enabledState_ = true;
        if (liveSlot_ != NoSlot) {
            WalkChanged();
        }
        OnEnable();
    } else if (!shouldBeEnabled && enabledState_) {
        enabledState_ = false;
        if (liveSlot_ != NoSlot) {
            WalkChanged();
        }
        OnDisable();
    }
    // Leaving the list waits for its next compaction, so a pooled object switched off and back on
    // between two frames costs no re-sort.
    Enlist();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (dying_ || !gameObject_->activeInHierarchy()) {
        Log::Warn("Routine couldn't be started because the game object '{}' is inactive", gameObject_->name);
        return {};
    }
    std::erase_if(routines_, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
    RoutineHandle handle = Runtime::Get().Start(std::move(routine));
    // The first run may already have deactivated the object; the tie must hold from the start.
    if (dying_ || !gameObject_->activeInHierarchy()) {
        handle.Stop();
        return {};
    }
    const RoutineId id = handle.id();
    if (handle.IsRunning()) {
        routines_.push_back(std::move(handle));
    }
    return id;
}

void Component::StopRoutine(RoutineId id) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].id() == id) {
            RoutineHandle stopped = std::move(routines_[i]);
            routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(i));
            stopped.Stop();
            return;
        }
    }
}

void Component::StopAllRoutines() {
    // Index loop: a stopped routine's locals may start routines here again.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        routines_[i].Stop();
    }
    std::erase_if(routines_, [](const RoutineHandle& handle) { return !handle; });
}

} // namespace Lumora::Engine
