#include "core/auto_kill_pooled.h"

#include "core/object_pool.h"
#include "core/pooled_object.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

#include <bit>
#include <cstdint>

namespace Lumora::Core {

namespace {
// Frame times summed in float fall a hair short of whole-frame spans (30 frames of 1/60 s add up to
// just under 0.5): without the slack an effect of 0.5 s would linger one frame longer.
constexpr float FrameSumSlack = 1e-4f;
} // namespace

void AutoKillPooled::OnEnable() {
    accTime = 0.0f;
    countedFrame_ = 0;
}

void AutoKillPooled::Start() {
    pooledObject = gameObject().GetComponent<PooledObject>();
    if (pooledObject == nullptr) {
        // Not made by a pool: nothing to give back to, so stay out of the frame loop.
        SetEnabled(false);
    }
}

std::uint64_t AutoKillPooled::NextFrameDue(std::uint64_t lastFrame) const {
    if (pooledObject == nullptr || pooledObject->pool == nullptr) {
        return Engine::Clock::Never;
    }
    if (countedFrame_ == 0) {
        return lastFrame + 1;
    }
    // Bounded so that an absurd time costs a wake-up now and then, not a long loop.
    constexpr int MaxLookAhead = 1 << 16;
    const float step = Engine::Runtime::Get().clock().DeltaTime();
    const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    if (due_.countedFrame == countedFrame_ && same(due_.accTime, accTime) && same(due_.time, time) &&
        same(due_.step, step)) {
        return due_.frame;
    }
    float sum = accTime;
    std::uint64_t frame = countedFrame_;
    for (int i = 0; i < MaxLookAhead && sum + FrameSumSlack < time; ++i) {
        sum += step;
        ++frame;
    }
    due_ = {countedFrame_, accTime, time, step, frame};
    return frame;
}

void AutoKillPooled::Update() {
    const std::uint64_t frame = Engine::Runtime::Get().clock().Frame();
    if (pooledObject == nullptr || pooledObject->pool == nullptr) {
        countedFrame_ = frame;
        return;
    }
    const float step = Engine::Runtime::Get().clock().DeltaTime();
    const std::uint64_t frames = countedFrame_ == 0 || frame <= countedFrame_ ? 1 : frame - countedFrame_;
    countedFrame_ = frame;
    for (std::uint64_t i = 0; i < frames; ++i) {
        accTime += step;
    }
    if (accTime + FrameSumSlack >= time) {
        pooledObject->pool->ReturnObject(&gameObject(), 0);
    }
}

} // namespace Lumora::Core
