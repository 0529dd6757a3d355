#pragma once

#include <string_view>

namespace Lumora::Core {

// Where the sound manager sends the clips it decides to play. The window build plays them through
// the mixer; tests and the scenario runner record them.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void Play(std::string_view clipName) = 0;
    // A clip that repeats until it is stopped (the rain behind the lose popup). The manager starts a name
    // at most once before stopping it. A backend that cannot loop plays nothing.
    virtual void PlayLooping(std::string_view /*clipName*/) {}
    virtual void StopLooping(std::string_view /*clipName*/) {}
    // The manager starts / stops holding a clip name, so a backend may load or free its data.
    virtual void OnClipAdded(std::string_view /*clipName*/) {}
    virtual void OnClipRemoved(std::string_view /*clipName*/) {}
};

} // namespace Lumora::Core
