#include "game/common/accounts/lives_system.h"

#include "engine/runtime.h"
#include "engine/settings.h"
#include "engine/wait.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"

#include <algorithm>

namespace Lumora::Game::Common {

namespace {

struct LifeLimits {
    int maxLives = 0;
    int timeToNextLife = 0;
};

LifeLimits Limits() {
    if (PuzzleMatchManager::instance == nullptr) {
        return {};
    }
    return {PuzzleMatchManager::instance->gameConfig.maxLives,
            PuzzleMatchManager::instance->gameConfig.timeToNextLife};
}

} // namespace

bool LivesSystem::refillRunning() const {
    return Engine::Runtime::Get().routines().IsRunning(refill_);
}

void LivesSystem::RemoveLife() {
    auto& settings = Engine::Settings();
    const int lives = std::max(0, settings.GetInt(StoredKeys::NumLives, 0) - 1);
    settings.SetInt(StoredKeys::NumLives, lives);
    const LifeLimits limits = Limits();
    if (lives < limits.maxLives && !refillRunning()) {
        const auto seconds = static_cast<float>(std::max(0, limits.timeToNextLife));
        nextLifeTime_ = Engine::Runtime::Get().clock().Time() + seconds;
        refill_ = StartRoutine(RefillCountdown(seconds));
    }
}

Engine::Routine LivesSystem::RefillCountdown(float seconds) {
    while (true) {
        co_await Engine::WaitSeconds(seconds);
        if (!GiveLifeBack()) {
            co_return;
        }
        seconds = NextRefillSeconds();
    }
}

Engine::Routine LivesSystem::RefillCountdownFrom(std::uint64_t dueFrame) {
    co_await Engine::WaitUntilFrame(dueFrame);
    if (!GiveLifeBack()) {
        co_return;
    }
    co_await RefillCountdown(NextRefillSeconds());
}

void LivesSystem::ResumeRefillAt(std::uint64_t dueFrame, double lifeTime) {
    Engine::Runtime::Get().routines().Stop(refill_);
    nextLifeTime_ = lifeTime;
    refill_ = StartRoutine(RefillCountdownFrom(dueFrame));
}

bool LivesSystem::GiveLifeBack() {
    auto& settings = Engine::Settings();
    const LifeLimits limits = Limits();
    int lives = settings.GetInt(StoredKeys::NumLives, 0);
    if (lives < limits.maxLives) {
        settings.SetInt(StoredKeys::NumLives, ++lives);
    }
    return lives < limits.maxLives;
}

float LivesSystem::NextRefillSeconds() {
    const auto seconds = static_cast<float>(std::max(0, Limits().timeToNextLife));
    nextLifeTime_ = Engine::Runtime::Get().clock().Time() + seconds;
    return seconds;
}

} // namespace Lumora::Game::Common
