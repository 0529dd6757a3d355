#pragma once

#include "engine/component.h"

#include <cstdint>

namespace Lumora::Core {

class PooledObject;

// Put on effect templates: gives the pooled effect back to its pool `time` seconds after it was taken.
class AutoKillPooled : public Engine::Component {
public:
    float time = 1.0f;

    float AccumulatedTime() const { return accTime; }
    // The frame whose Update gives the effect back, counted with the very sums Update makes.
    std::uint64_t NextFrameDue(std::uint64_t lastFrame) const override;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    PooledObject* pooledObject = nullptr;
    float accTime = 0.0f;
    // The frame up to which accTime has counted; 0 until the first Update after OnEnable. Frames skipped
    // by a fast-forward are counted at the next Update, one sum each, so the total is the same.
    std::uint64_t countedFrame_ = 0;
    // The last answer of NextFrameDue and what it was counted from, compared bit for bit: fast-forward
    // asks several times between two Updates.
    struct DueAnswer {
        std::uint64_t countedFrame = 0; // 0: none kept
        float accTime = 0.0f;
        float time = 0.0f;
        float step = 0.0f;
        std::uint64_t frame = 0;
    };
    mutable DueAnswer due_;
};

} // namespace Lumora::Core
