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
    bool looping = false;

    bool operator==(const PlayedSound&) const = default;
};

// Keeps every sound that really played, with its simulated time, and tells listeners at once (the
// scenario runner turns them into "sound" events). A loop counts as played when it starts; what still
// loops is kept apart.
class RecordingAudioBackend : public AudioBackend {
public:
    void Play(std::string_view clipName) override;
    void PlayLooping(std::string_view clipName) override;
    void StopLooping(std::string_view clipName) override;

    // The loops that are playing (started, not stopped), in the order they started.
    const std::vector<std::string>& looping() const { return looping_; }

    const std::vector<PlayedSound>& played() const { return played_; }
    // The records so far; recording goes on with an empty list.
    std::vector<PlayedSound> Take();
    void Clear() { played_.clear(); }

    Engine::Event<const PlayedSound&> soundPlayed;

private:
    void Record(std::string_view clipName, bool looping);

    std::vector<PlayedSound> played_;
    std::vector<std::string> looping_;
};

} // namespace Lumora::Core
