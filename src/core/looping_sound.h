#pragma once

#include "engine/component.h"

#include <string>

namespace Lumora::Core {

// A clip that loops while its object lives, as the rain behind the lose popup. The clip is registered
// with the run's sound manager and starts looping when the component starts (so `clipName` may be set
// after it is added); it stops, and the name is released, when the object is destroyed.
class LoopingSound : public Engine::Component {
public:
    std::string clipName;

    // Stops the loop now; the name stays registered until the object goes.
    void Stop();
    // Whether this component's loop is sounding (false while sound is off).
    bool playing() const { return playing_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
    bool playing_ = false;
};

} // namespace Lumora::Core
