#include "core/sound_manager.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/settings.h"

#include <utility>

namespace Lumora::Core {

SoundManager& SoundManager::Instance() {
    return Engine::Runtime::Get("SoundManager::Instance").Local<SoundManager>();
}

void SoundManager::SetBackend(std::shared_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    if (backend_ != nullptr) {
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
    if (Engine::Settings().GetInt(SoundEnabledKey, 0) != 1 || backend_ == nullptr) {
        return false;
    }
    backend_->Play(clipName);
    return true;
}

namespace {

void Toggle(std::string_view key) {
    auto& settings = Engine::Settings();
    settings.SetInt(key, settings.GetInt(key, 0) == 1 ? 0 : 1);
}

} // namespace

void SoundManager::ToggleSound() {
    Toggle(SoundEnabledKey);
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
