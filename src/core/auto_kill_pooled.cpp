#include "core/auto_kill_pooled.h"

#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace Lumora::Core {

namespace {
// Frame times summed in float fall a hair short of whole-frame spans (30 frames of 1/60 s add up to
// just under 0.5): without the slack an effect of 0.5 s would linger one frame longer.
constexpr float FrameSumSlack = 1e-4f;
} // namespace

void AutoKillPooled::OnEnable() {
    accTime = 0.0f;
}

void AutoKillPooled::Start() {
    pooledObject = gameObject().GetComponent<PooledObject>();
    if (pooledObject == nullptr) {
        // Not made by a pool: nothing to give back to, so stay out of the frame loop.
        SetEnabled(false);
    }
}

void AutoKillPooled::Update() {
    if (pooledObject == nullptr || pooledObject->pool == nullptr) {
        return;
    }
    accTime += Engine::Runtime::Get().clock().DeltaTime();
    if (accTime + FrameSumSlack >= time) {
        pooledObject->pool->ReturnObject(&gameObject(), 0);
    }
}

} // namespace Lumora::Core
