/*
 * Takes lives off the stored count and gives them back one step at a time up to the configured
 * limit. With a wall clock, the due time is kept in the settings and CatchUpWithWallClock works
 * out what has been earned since; without one, a routine waits on the simulated clock and
 * nextLifeTime_ holds the due time. Both ways share refill_, the handle that tells whether a
 * countdown runs.
 */
#include "game/common/accounts/lives_system.h"

#include "engine/runtime.h"
#include "engine/settings.h"
#include "engine/wait.h"
#include "game/common/accounts/wall_clock.h"
#include "game/common/configuration/puzzle_match_manager.h"
#include "game/common/configuration/stored_keys.h"

#include <algorithm>
#include <limits>

namespace Lumora::Game::Common {

namespace {

// Without a manager both stay 0, so a count of 0 or more is already full and no countdown starts.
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

// The wall clock's now in the stored form of "next_life_time".
std::int64_t StoredNow(const WallClock& clock) {
    return clock.SecondsNow() - LivesSystem::StoredTimeEpoch;
}

void ForgetStoredCountdown() {
    auto& settings = Engine::Settings();
    if (settings.HasKey(StoredKeys::NextLifeTime)) {
        settings.DeleteKey(StoredKeys::NextLifeTime);
    }
}

std::int32_t ToStored(std::int64_t seconds) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        seconds, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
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
    // A countdown under way is left alone, so losing a second life doesn't postpone the next one.
    if (lives >= limits.maxLives || refillRunning()) {
        return;
    }
    if (const WallClock* clock = CurrentWallClock()) {
        if (!settings.HasKey(StoredKeys::NextLifeTime)) {
            settings.SetInt(StoredKeys::NextLifeTime,
                            ToStored(StoredNow(*clock) + std::max(0, limits.timeToNextLife)));
        }
        StartWallClockCountdown();
        return;
    }
    {
        const auto seconds = static_cast<float>(std::max(0, limits.timeToNextLife));
        nextLifeTime_ = Engine::Runtime::Get().clock().Time() + seconds;
        refill_ = StartRoutine(RefillCountdown(seconds));
    }
}

// The count may go past the limit here. Below the limit the countdown keeps its due time; at the
// limit it is stopped and its stored time dropped, so a later loss starts a full step.
void LivesSystem::GiveBackLife() {
    auto& settings = Engine::Settings();
    const std::int64_t lives = std::int64_t{settings.GetInt(StoredKeys::NumLives, 0)} + 1;
    settings.SetInt(StoredKeys::NumLives, ToStored(lives));
    if (lives >= Limits().maxLives) {
        Engine::Runtime::Get().routines().Stop(refill_);
        ForgetStoredCountdown();
    }
}

std::int64_t LivesSystem::SecondsToNextLife() const {
    if (!refillRunning()) {
        return -1;
    }
    if (const WallClock* clock = CurrentWallClock()) {
        const auto& settings = Engine::Settings();
        return std::max<std::int64_t>(0, settings.GetInt(StoredKeys::NextLifeTime, 0) - StoredNow(*clock));
    }
    const double left = nextLifeTime_ - Engine::Runtime::Get().clock().Time();
    // Rounds up to whole seconds: 2.3 left gives 3.299 and so 3, while exactly 2.0 gives 2.999 and
    // stays 2.
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(left + 0.999));
}

void LivesSystem::Start() {
    if (CurrentWallClock() != nullptr && CatchUpWithWallClock()) {
        StartWallClockCountdown();
    }
}

void LivesSystem::StartWallClockCountdown() {
    // The old countdown is stopped first, since refill_ can follow just one routine.
    Engine::Runtime::Get().routines().Stop(refill_);
    refill_ = StartRoutine(WallClockCountdown());
}

// Pays out the lives that have fallen due. True means a countdown is still needed; false means the
// count is full or there is no wall clock.
bool LivesSystem::CatchUpWithWallClock() {
    const WallClock* clock = CurrentWallClock();
    if (clock == nullptr) {
        return false;
    }
    auto& settings = Engine::Settings();
    const LifeLimits limits = Limits();
    const std::int64_t lives = settings.GetInt(StoredKeys::NumLives, 0);
    if (lives >= limits.maxLives) {
        ForgetStoredCountdown();
        return false;
    }
    const std::int64_t now = StoredNow(*clock);
    const std::int64_t step = std::max(0, limits.timeToNextLife);
    // A countdown that never started, or one further off than a whole step (the device's clock was put
    // back), starts afresh: the player never waits longer than one step for a life.
    std::int64_t due =
        settings.HasKey(StoredKeys::NextLifeTime) ? settings.GetInt(StoredKeys::NextLifeTime) : now + step;
    due = std::min(due, now + step);
    std::int64_t gained = 0;
    if (now >= due) {
        // With a step of 100, a due time of 1000 and now at 1250, 250 / 100 + 1 gives 3 lives and
        // the due time moves to 1300, keeping the 50 seconds already waited. A step of 0 can't be
        // divided by, so it fills the count at once.
        gained =
            step == 0 ? limits.maxLives - lives : std::min(limits.maxLives - lives, (now - due) / step + 1);
        due += gained * step;
    }
    // Written only on a change: the file store syncs every write to disk.
    if (gained > 0) {
        settings.SetInt(StoredKeys::NumLives, static_cast<std::int32_t>(lives + gained));
    }
    if (lives + gained >= limits.maxLives) {
        ForgetStoredCountdown();
        return false;
    }
    if (!settings.HasKey(StoredKeys::NextLifeTime) || settings.GetInt(StoredKeys::NextLifeTime) != due) {
        settings.SetInt(StoredKeys::NextLifeTime, ToStored(due));
    }
    return true;
}

Engine::Routine LivesSystem::WallClockCountdown() {
    while (CatchUpWithWallClock()) {
        // Woken when the life is due, and at least once a minute, so a device clock that jumps is
        // followed within a minute.
        const WallClock* clock = CurrentWallClock();
        const std::int64_t left =
            clock == nullptr ? 1 : Engine::Settings().GetInt(StoredKeys::NextLifeTime) - StoredNow(*clock);
        // The lower bound of 1 keeps the loop from going round without a real wait.
        co_await Engine::WaitSeconds(static_cast<float>(std::clamp<std::int64_t>(left, 1, 60)));
    }
}

// The first wait is the caller's; each later one is a full step read afresh from the
// configuration.
Engine::Routine LivesSystem::RefillCountdown(float seconds) {
    while (true) {
        co_await Engine::WaitSeconds(seconds);
        if (!GiveLifeBack()) {
            co_return;
        }
        seconds = NextRefillSeconds();
    }
}

// The first life comes on a given frame, not after a duration; full steps follow from there.
Engine::Routine LivesSystem::RefillCountdownFrom(std::uint64_t dueFrame) {
    co_await Engine::WaitUntilFrame(dueFrame);
    if (!GiveLifeBack()) {
        co_return;
    }
    co_await RefillCountdown(NextRefillSeconds());
}

// The frame decides when the life comes; lifeTime only feeds SecondsToNextLife, so the two have to
// match.
void LivesSystem::ResumeRefillAt(std::uint64_t dueFrame, double lifeTime) {
    Engine::Runtime::Get().routines().Stop(refill_);
    nextLifeTime_ = lifeTime;
    refill_ = StartRoutine(RefillCountdownFrom(dueFrame));
}

// The answer says whether another life is still needed: with a limit of 5, going from 3 to 4 gives
// true and from 4 to 5 false. A full count is left as it is.
bool LivesSystem::GiveLifeBack() {
    auto& settings = Engine::Settings();
    const LifeLimits limits = Limits();
    int lives = settings.GetInt(StoredKeys::NumLives, 0);
    if (lives < limits.maxLives) {
        settings.SetInt(StoredKeys::NumLives, ++lives);
    }
    return lives < limits.maxLives;
}

// Also moves nextLifeTime_ on, so it has to be called at the moment the wait it measures begins.
float LivesSystem::NextRefillSeconds() {
    const auto seconds = static_cast<float>(std::max(0, Limits().timeToNextLife));
    nextLifeTime_ = Engine::Runtime::Get().clock().Time() + seconds;
    return seconds;
}

} // namespace Lumora::Game::Common
