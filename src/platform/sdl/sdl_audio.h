#pragma once

#include "core/audio_backend.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Lumora::Platform::Sdl {

// The game's sounds through SDL_mixer. A clip named N is the file "N.wav" of the sound directory, read
// when the sound manager first holds its name (or at its first play). A clip whose file is missing or
// cannot be decoded is logged once by name and skipped from then on: play never stops for it. The
// background music is "Music.wav", looped. One instance at a time (the mixer is one per process), used
// on the thread of the frame loop.
class SdlAudio : public Core::AudioBackend {
public:
    static constexpr std::string_view MusicName = "Music";

    // Opens the default audio device (SDL_AUDIODRIVER chooses the driver). Null, with a logged message
    // saying the game plays without sound, when no device opens or another SdlAudio is open.
    static std::shared_ptr<SdlAudio> Open(const std::filesystem::path& soundDirectory);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // The core SoundManager has already checked "sound_enabled" and that it holds the name.
    void Play(std::string_view clipName) override;
    void PlayLooping(std::string_view clipName) override;
    // Fades the loop out over a moment.
    void StopLooping(std::string_view clipName) override;
    // Reads the clip now, so its first play does not wait for the disk.
    void OnClipAdded(std::string_view clipName) override;

    // Called once a frame with the stored "music_enabled": the music fades in and loops while it is
    // true, and fades out when it turns false. Calling it again with the same value changes nothing.
    void UpdateMusic(bool musicEnabled);

    // What the mixer is doing now, for tests and diagnostics.
    bool IsMusicPlaying() const; // playing and not fading out
    bool IsLoopPlaying(std::string_view clipName) const;
    int PlayingChannels() const;
    const std::filesystem::path& soundDirectory() const;

private:
    struct State;
    explicit SdlAudio(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

// The directory the build writes the game's sounds into (the compile definition LUMORA_SOUNDS_DIR,
// which code linking this library also sees).
std::filesystem::path BuiltSoundDirectory();

} // namespace Lumora::Platform::Sdl
