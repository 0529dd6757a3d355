#pragma once

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/routine_handle.h"

#include <cstdint>

namespace Lumora::Game::Common {

// The lives account: the stored "num_lives", a life taken per game, and the refill countdown that
// gives one back every `timeToNextLife` seconds until `maxLives` is reached. It sits on the manager's
// object (PuzzleMatchManager finds it there) and reads the manager's configuration.
//
// When the run has a wall clock (see UseWallClock), the countdown is kept in "next_life_time" as the
// wall-clock second of the next life, counted from 2024-01-01 UTC (so the 32-bit value lasts past
// 2090), and the lives due while the program was closed come back when the account starts. Without one
// (headless runs) it counts in the run's simulated time, and nothing of it is stored.
class LivesSystem : public Engine::Component {
public:
    // The wall-clock second that "next_life_time" counts from.
    static constexpr std::int64_t StoredTimeEpoch = 1704067200;

    // "num_lives" becomes max(0, lives - 1); below `maxLives` the countdown starts unless it runs.
    void RemoveLife();
    // One life back (a won game returns the life its first action took); a full account stops the
    // countdown.
    void GiveBackLife();
    // Whole seconds until the running countdown gives a life back, or -1 when none runs.
    std::int64_t SecondsToNextLife() const;

    bool refillRunning() const;
    // The run's clock time at which the running countdown gives a life back.
    double nextLifeTime() const { return nextLifeTime_; }
    Engine::RoutineId refillRoutine() const { return refill_; }
    // A saved game's countdown goes on: it next gives a life back in frame `dueFrame`, at clock time
    // `lifeTime`, then counts on as RemoveLife's would.
    void ResumeRefillAt(std::uint64_t dueFrame, double lifeTime);

protected:
    // With a wall clock: gives back the lives that fell due while the program was closed, and counts on.
    void Start() override;

private:
    Engine::Routine RefillCountdown(float seconds);
    Engine::Routine WallClockCountdown();
    // Gives back every life due by the wall clock's now; false once the account is full (nothing is then
    // stored as due).
    bool CatchUpWithWallClock();
    void StartWallClockCountdown();
    Engine::Routine RefillCountdownFrom(std::uint64_t dueFrame);
    // Gives one life back; false once the account is full and the countdown ends.
    bool GiveLifeBack();
    float NextRefillSeconds();

    Engine::RoutineId refill_;
    double nextLifeTime_ = 0.0;
};

} // namespace Lumora::Game::Common
