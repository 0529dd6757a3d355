#pragma once

#include "core/audio_backend.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Lumora::Core {

// Keeps the sound clips the board and the scenes register, by name, and plays them once on request
// when the stored setting "sound_enabled" is 1. Lists are reference-counted per name: a name named by
// two lists stays until both are removed. One per run, used on the thread of its run.
class SoundManager {
public:
    static constexpr std::string_view SoundEnabledKey = "sound_enabled";
    static constexpr std::string_view MusicEnabledKey = "music_enabled";

    // The one of the calling thread's current run, made on first use and gone with the run; throws
    // std::logic_error when the thread has no current Runtime.
    static SoundManager& Instance();

    SoundManager() = default;
    // Stops what still loops: no sound of a run outlives it.
    ~SoundManager();

    // The backend may be null: decisions are made, nothing is heard.
    void SetBackend(std::shared_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }

    // Empty names are skipped with a warning.
    void RegisterClips(const std::vector<std::string>& clipNames);
    // Names not held are ignored.
    void RemoveClips(const std::vector<std::string>& clipNames);
    bool HasClip(std::string_view clipName) const;
    std::size_t clipCount() const { return clips_.size(); }

    // Logs "Clip {0} wasn't found" for a name not held; otherwise hands it to the backend when sound
    // is enabled. Answers whether it was handed over.
    bool Play(std::string_view clipName);

    // Like Play, but the clip repeats until StopLooping, until sound is switched off or until the
    // manager goes. A name already looping is not started again (answers false).
    bool PlayLooping(std::string_view clipName);
    // Names not looping are ignored.
    void StopLooping(std::string_view clipName);
    bool IsLooping(std::string_view clipName) const;

    // The switches of the settings popups: the stored "sound_enabled" / "music_enabled" becomes 0 when
    // it is 1 and 1 otherwise. Switching sound off stops what loops. The music follows the stored
    // switch on its own: the window's audio reads it every frame.
    void ToggleSound();
    void ToggleMusic();
    static bool IsSoundEnabled();
    static bool IsMusicEnabled();

    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view value) const { return std::hash<std::string_view>{}(value); }
    };

    void StopAllLoops();

    std::unordered_map<std::string, int, StringHash, std::equal_to<>> clips_;
    // In the order they started, so they stop in a known order.
    std::vector<std::string> looping_;
    std::shared_ptr<AudioBackend> backend_;
};

} // namespace Lumora::Core
