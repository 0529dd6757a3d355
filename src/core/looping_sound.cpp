/*
 * Tracks registration apart from playback, so that a clip that was registered but is not sounding
 * still has its name removed.
 */
#include "core/looping_sound.h"

#include "core/sound_manager.h"

namespace Lumora::Core {

void LoopingSound::Start() {
    if (clipName.empty()) {
        return;
    }
    SoundManager& sounds = SoundManager::Instance();
    sounds.RegisterClips({clipName});
    registered_ = true;
    playing_ = sounds.PlayLooping(clipName);
}

void LoopingSound::Stop() {
    if (playing_) {
        SoundManager::Instance().StopLooping(clipName);
        playing_ = false;
    }
}

void LoopingSound::OnDestroy() {
    // The loop ends before its name is removed.
    Stop();
    if (registered_) {
        SoundManager::Instance().RemoveClips({clipName});
        registered_ = false;
    }
}

} // namespace Lumora::Core
