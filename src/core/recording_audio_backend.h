#pragma once

#include "core/audio_backend.h"
#include "engine/event.h"

#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Core {

struct PlayedSound {
    std::string name;
    double time = 0.0; // simulated seconds of the current Runtime, 0 without one

    bool operator==(const PlayedSound&) const = default;
};

// Keeps every sound that really played, with its simulated time, and tells listeners at once (the
// scenario runner turns them into "sound" events).
class RecordingAudioBackend : public AudioBackend {
public:
    void Play(std::string_view clipName) override;

    const std::vector<PlayedSound>& played() const { return played_; }
    // The records so far; recording goes on with an empty list.
    std::vector<PlayedSound> Take();
    void Clear() { played_.clear(); }

    Engine::Event<const PlayedSound&> soundPlayed;

private:
    std::vector<PlayedSound> played_;
};

} // namespace Lumora::Core
