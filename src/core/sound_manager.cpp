/*
 * Decides whether a named clip may play and passes it to the backend. The clip has to be
 * registered, sound has to be enabled in the stored settings and a backend has to be set;
 * otherwise the play calls answer false. clips_ counts registrations per name, and looping_
 * mirrors the loops started on the current backend, which is why SetBackend stops them before it
 * swaps.
 */
#include "core/sound_manager.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/settings.h"

#include <algorithm>
#include <utility>

namespace Lumora::Core {

SoundManager& SoundManager::Instance() {
    return Engine::Runtime::Get("SoundManager::Instance").Local<SoundManager>();
}

SoundManager::~SoundManager() {
    StopAllLoops();
}

void SoundManager::SetBackend(std::shared_ptr<AudioBackend> backend) {
    // Loops belong to the backend that plays them.
    StopAllLoops();
    backend_ = std::move(backend);
    if (backend_ != nullptr) {
        // A new backend learns of the clips registered before it arrived, once per name whatever
        // the count.
        for (const auto& [name, count] : clips_) {
            backend_->OnClipAdded(name);
        }
    }
}

void SoundManager::RegisterClips(const std::vector<std::string>& clipNames) {
    for (const std::string& name : clipNames) {
        if (name.empty()) {
            Engine::Log::Warn("Sound manager: a clip without a name was skipped");
            continue;
        }
        // try_emplace leaves an existing count alone, so the increment serves both cases: a name
        // listed twice, even within one list, ends at 2 and the backend hears of it once.
        auto [it, added] = clips_.try_emplace(name, 0);
        ++it->second;
        if (added && backend_ != nullptr) {
            backend_->OnClipAdded(name);
        }
    }
}

void SoundManager::RemoveClips(const std::vector<std::string>& clipNames) {
    for (const std::string& name : clipNames) {
        auto it = clips_.find(name);
        if (it == clips_.end()) {
            continue;
        }
        // From a count of 2, the first removal leaves 1 and the clip stays playable; the second
        // erases it.
        if (--it->second == 0) {
            clips_.erase(it);
            if (backend_ != nullptr) {
                backend_->OnClipRemoved(name);
            }
        }
    }
}

bool SoundManager::HasClip(std::string_view clipName) const {
    return clips_.find(clipName) != clips_.end();
}

bool SoundManager::Play(std::string_view clipName) {
    if (!HasClip(clipName)) {
        Engine::Log::Warn("Clip {0} wasn't found", clipName);
        return false;
    }
    // A setting never stored reads as 0, so sound counts as disabled until something writes 1.
    if (Engine::Settings().GetInt(SoundEnabledKey, 0) != 1 || backend_ == nullptr) {
        return false;
    }
    backend_->Play(clipName);
    return true;
}

bool SoundManager::PlayLooping(std::string_view clipName) {
    if (!HasClip(clipName)) {
        Engine::Log::Warn("Clip {0} wasn't found", clipName);
        return false;
    }
    if (!IsSoundEnabled() || backend_ == nullptr || IsLooping(clipName)) {
        return false;
    }
    looping_.emplace_back(clipName);
    backend_->PlayLooping(clipName);
    return true;
}

void SoundManager::StopLooping(std::string_view clipName) {
    const auto it = std::find(looping_.begin(), looping_.end(), clipName);
    if (it == looping_.end()) {
        return;
    }
    looping_.erase(it);
    if (backend_ != nullptr) {
        backend_->StopLooping(clipName);
    }
}

bool SoundManager::IsLooping(std::string_view clipName) const {
    return std::find(looping_.begin(), looping_.end(), clipName) != looping_.end();
}

void SoundManager::StopAllLoops() {
    // Emptied before the backend is called, so the walk runs over a private list and IsLooping
    // already answers false.
    const std::vector<std::string> stopping = std::exchange(looping_, {});
    if (backend_ == nullptr) {
        return;
    }
    for (const std::string& name : stopping) {
        backend_->StopLooping(name);
    }
}

namespace {

void Toggle(std::string_view key) {
    auto& settings = Engine::Settings();
    settings.SetInt(key, settings.GetInt(key, 0) == 1 ? 0 : 1);
}

} // namespace

void SoundManager::ToggleSound() {
    Toggle(SoundEnabledKey);
    // Only switching off has loops to stop; switching on does not restart them.
    if (!IsSoundEnabled()) {
        StopAllLoops();
    }
}

void SoundManager::ToggleMusic() {
    Toggle(MusicEnabledKey);
}

bool SoundManager::IsSoundEnabled() {
    return Engine::Settings().GetInt(SoundEnabledKey, 0) == 1;
}

bool SoundManager::IsMusicEnabled() {
    return Engine::Settings().GetInt(MusicEnabledKey, 0) == 1;
}

} // namespace Lumora::Core
