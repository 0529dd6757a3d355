#pragma once

#include "engine/component.h"

namespace Lumora::Core {

class PooledObject;

// Put on effect templates: gives the pooled effect back to its pool `time` seconds after it was taken.
class AutoKillPooled : public Engine::Component {
public:
    float time = 1.0f;

    float AccumulatedTime() const { return accTime; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    PooledObject* pooledObject = nullptr;
    float accTime = 0.0f;
};

} // namespace Lumora::Core
