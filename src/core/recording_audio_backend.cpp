/*
 * Records each sound handed to the backend with its simulated time and raises soundPlayed for it;
 * both play calls meet in Record, while looping_ separately tracks loops not yet stopped.
 */
#include "core/recording_audio_backend.h"

#include "engine/runtime.h"

#include <algorithm>
#include <utility>

namespace Lumora::Core {

void RecordingAudioBackend::Play(std::string_view clipName) {
    Record(clipName, false);
}

void RecordingAudioBackend::PlayLooping(std::string_view clipName) {
    // Added before Record raises the event, so a listener that reads looping() already finds this
    // loop.
    looping_.emplace_back(clipName);
    Record(clipName, true);
}

void RecordingAudioBackend::StopLooping(std::string_view clipName) {
    const auto it = std::find(looping_.begin(), looping_.end(), clipName);
    // Erases one match only: a clip started twice needs two stops.
    if (it != looping_.end()) {
        looping_.erase(it);
    }
}

void RecordingAudioBackend::Record(std::string_view clipName, bool looping) {
    const Engine::Runtime* runtime = Engine::Runtime::Current();
    played_.push_back({std::string(clipName), runtime != nullptr ? runtime->clock().Time() : 0.0, looping});
    // A copy: a listener may Take() or Clear() the list while it is being told.
    const PlayedSound record = played_.back();
    soundPlayed.Raise(record);
}

std::vector<PlayedSound> RecordingAudioBackend::Take() {
    return std::exchange(played_, {});
}

} // namespace Lumora::Core
