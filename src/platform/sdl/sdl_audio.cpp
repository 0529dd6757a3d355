/*
 * Plays clips and looped music through SDL_mixer, loading each file on first need and keeping it
 * until the object is destroyed. Open claims the process-wide flag, starts SDL audio and then the
 * mixer; the destructor undoes these in reverse. Play, PlayLooping and OnClipAdded all fetch their
 * sound through State::Chunk, which remembers failures as well as successes. UpdateMusic compares
 * the wanted state with what the mixer is doing, so it can be called every frame.
 */
#include "platform/sdl/sdl_audio.h"

#include "engine/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Lumora::Platform::Sdl {

namespace {

constexpr int Frequency = 44100;
constexpr int ChunkFrames = 1024;               // about 23 ms: low latency without underruns on a busy frame
constexpr int Channels = 24;                    // a big cascade plays many sounds at once
constexpr int MusicVolume = MIX_MAX_VOLUME / 2; // under the effects, which carry the play
constexpr int MusicFadeInMs = 600;
constexpr int MusicFadeOutMs = 400;
constexpr int LoopFadeOutMs = 250;

// True from the start of a successful Open until the destructor has closed the mixer.
std::atomic<bool> deviceInUse{false};

// The transparent marker, together with std::equal_to<>, lets the containers be searched by
// string_view without building a std::string. The standard guarantees that a string and a view of
// the same text hash alike.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view value) const { return std::hash<std::string_view>{}(value); }
};

// A name names a file of the sound directory and nothing else.
bool IsPlainName(std::string_view name) {
    // Separators and dot names are refused because they could lead out of the sound directory:
    // "pop" passes, "../pop" does not. An embedded NUL would cut the path short when it is passed
    // on as a C string.
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." &&
           name != ".." && name.find('\0') == std::string_view::npos;
}

} // namespace

// Owns the loaded chunks and the music, but has no destructor of its own: SdlAudio's destructor
// frees them while the mixer is still open.
struct SdlAudio::State {
    std::filesystem::path directory;
    // Null for a clip that could not be read: it is not tried again.
    std::unordered_map<std::string, Mix_Chunk*, StringHash, std::equal_to<>> chunks;
    // The mixer channel of each loop that was started and not yet stopped; StopLooping needs it to
    // fade the right one.
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> loopChannels;
    // Names already logged. The music reports under its own name, so it shares this set with the
    // clips.
    std::unordered_set<std::string, StringHash, std::equal_to<>> reported;
    Mix_Music* music = nullptr;
    bool musicFailed = false;

    void ReportOnce(std::string_view name, const std::string& message) {
        if (reported.emplace(name).second) {
            Engine::Log::Warn("{}", message);
        }
    }

    // Returns the cached chunk or loads it on the first request. Null means the clip has to be
    // skipped; the reason has been logged by then.
    Mix_Chunk* Chunk(std::string_view name) {
        if (const auto found = chunks.find(name); found != chunks.end()) {
            return found->second;
        }
        Mix_Chunk* chunk = nullptr;
        if (!IsPlainName(name)) {
            ReportOnce(name,
                       "Sound clip '" + std::string(name) + "' is not a plain file name: it is skipped");
        } else {
            const std::filesystem::path path = directory / (std::string(name) + ".wav");
            std::error_code error;
            // The error_code overload does not throw; a path that cannot be examined counts as
            // missing.
            if (!std::filesystem::is_regular_file(path, error)) {
                ReportOnce(name, "Sound clip " + std::string(name) + " is missing (" + path.string() +
                                     "): it is skipped");
            } else if (chunk = Mix_LoadWAV(path.string().c_str()); chunk == nullptr) {
                ReportOnce(name, "Sound clip " + std::string(name) + " could not be read from " +
                                     path.string() + " (" + Mix_GetError() + "): it is skipped");
            }
        }
        chunks.emplace(std::string(name), chunk);
        return chunk;
    }

    // Loads the music at most once. After a failure musicFailed answers every later call, so a
    // frame loop asking again does not touch the disk.
    bool LoadMusic() {
        if (music != nullptr || musicFailed) {
            return music != nullptr;
        }
        const std::filesystem::path path = directory / (std::string(MusicName) + ".wav");
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            ReportOnce(MusicName, "The music is missing (" + path.string() + "): the game plays without it");
        } else if (music = Mix_LoadMUS(path.string().c_str()); music == nullptr) {
            ReportOnce(MusicName, "The music could not be read from " + path.string() + " (" +
                                      Mix_GetError() + "): the game plays without it");
        }
        musicFailed = music == nullptr;
        return music != nullptr;
    }
};

std::shared_ptr<SdlAudio> SdlAudio::Open(const std::filesystem::path& soundDirectory) {
    // The exchange tests and claims the flag in one step, so two simultaneous calls cannot both go
    // on. Each failure below must clear it again, or no later Open could succeed.
    if (deviceInUse.exchange(true)) {
        Engine::Log::Error(
            "No second audio device is opened while one is in use: this one plays without sound");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Engine::Log::Error("No audio device could be opened ({}): the game plays without sound",
                           SDL_GetError());
        deviceInUse = false;
        return nullptr;
    }
    if (Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, 2, ChunkFrames) != 0) {
        Engine::Log::Error("No audio device could be opened ({}): the game plays without sound",
                           Mix_GetError());
        // The audio subsystem is already up here, so it is shut down before giving up.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceInUse = false;
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    Mix_VolumeMusic(MusicVolume);
    auto state = std::make_unique<State>();
    state->directory = soundDirectory;
    Engine::Log::Info("Audio opened on the '{}' driver, sounds from {}", SDL_GetCurrentAudioDriver(),
                      soundDirectory.string());
    // The constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<SdlAudio>(new SdlAudio(std::move(state)));
}

SdlAudio::SdlAudio(std::unique_ptr<State> state) : state_(std::move(state)) {}

// The order matters: playback stops before the sounds are freed, they are freed before the mixer
// closes, and the flag is cleared last so that a new Open cannot start while the old device is
// closing.
SdlAudio::~SdlAudio() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (state_->music != nullptr) {
        Mix_FreeMusic(state_->music);
    }
    for (const auto& [name, chunk] : state_->chunks) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceInUse = false;
}

void SdlAudio::Play(std::string_view clipName) {
    if (Mix_Chunk* chunk = state_->Chunk(clipName)) {
        // With every channel busy the sound is dropped: in a cascade one more pop is not missed.
        Mix_PlayChannel(-1, chunk, 0);
    }
}

void SdlAudio::PlayLooping(std::string_view clipName) {
    // A loop already on record is left alone, so repeated calls do not stack the same sound.
    if (state_->loopChannels.find(clipName) != state_->loopChannels.end()) {
        return;
    }
    Mix_Chunk* chunk = state_->Chunk(clipName);
    if (chunk == nullptr) {
        return;
    }
    // The first -1 takes any free channel, the last one repeats without end. A negative result
    // means that none was free, and nothing is recorded, so a later call can try again.
    const int channel = Mix_PlayChannel(-1, chunk, -1);
    if (channel < 0) {
        Engine::Log::Warn("No free channel for the looping sound {}: it is skipped", clipName);
        return;
    }
    state_->loopChannels.emplace(std::string(clipName), channel);
}

// Forgets the loop at once although it is still fading. A PlayLooping during the fade therefore
// starts afresh on another channel; stopping an unknown name does nothing.
void SdlAudio::StopLooping(std::string_view clipName) {
    const auto found = state_->loopChannels.find(clipName);
    if (found == state_->loopChannels.end()) {
        return;
    }
    Mix_FadeOutChannel(found->second, LoopFadeOutMs);
    state_->loopChannels.erase(found);
}

void SdlAudio::OnClipAdded(std::string_view clipName) {
    (void)state_->Chunk(clipName);
}

void SdlAudio::UpdateMusic(bool musicEnabled) {
    const bool sounding = IsMusicPlaying();
    if (musicEnabled && !sounding) {
        if (!state_->LoadMusic()) {
            return;
        }
        // Fading in over a fade-out would wait for it to end; a halt first keeps the frame short.
        Mix_HaltMusic();
        if (Mix_FadeInMusic(state_->music, -1, MusicFadeInMs) != 0) {
            state_->ReportOnce(MusicName, std::string("The music could not be started (") + Mix_GetError() +
                                              "): the game plays without it");
        }
    } else if (!musicEnabled && sounding) {
        // From here on IsMusicPlaying is false, so the next frame does not restart the fade.
        Mix_FadeOutMusic(MusicFadeOutMs);
    }
}

// Music that is fading out counts as stopped, which lets UpdateMusic bring it back at once when it
// is enabled again mid-fade.
bool SdlAudio::IsMusicPlaying() const {
    return Mix_PlayingMusic() != 0 && Mix_FadingMusic() != MIX_FADING_OUT;
}

bool SdlAudio::IsLoopPlaying(std::string_view clipName) const {
    const auto found = state_->loopChannels.find(clipName);
    return found != state_->loopChannels.end() && Mix_Playing(found->second) != 0;
}

// Counts the sounding effect channels, loops included; the mixer plays music outside these
// channels.
int SdlAudio::PlayingChannels() const {
    return Mix_Playing(-1);
}

const std::filesystem::path& SdlAudio::soundDirectory() const {
    return state_->directory;
}

std::filesystem::path BuiltSoundDirectory() {
    return LUMORA_SOUNDS_DIR;
}

} // namespace Lumora::Platform::Sdl
