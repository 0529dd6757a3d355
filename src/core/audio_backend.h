#pragma once

#include <string_view>

namespace Lumora::Core {

// Where the sound manager sends the clips it decides to play. The window build plays them through
// the mixer; tests and the scenario runner record them.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void Play(std::string_view clipName) = 0;
    // The manager starts / stops holding a clip name, so a backend may load or free its data.
    virtual void OnClipAdded(std::string_view /*clipName*/) {}
    virtual void OnClipRemoved(std::string_view /*clipName*/) {}
};

} // namespace Lumora::Core
