#include "core/recording_audio_backend.h"

#include "engine/runtime.h"

#include <utility>

namespace Lumora::Core {

void RecordingAudioBackend::Play(std::string_view clipName) {
    const Engine::Runtime* runtime = Engine::Runtime::Current();
    played_.push_back({std::string(clipName), runtime != nullptr ? runtime->clock().Time() : 0.0});
    // A copy: a listener may Take() or Clear() the list while it is being told.
    const PlayedSound record = played_.back();
    soundPlayed.Raise(record);
}

std::vector<PlayedSound> RecordingAudioBackend::Take() {
    return std::exchange(played_, {});
}

} // namespace Lumora::Core
