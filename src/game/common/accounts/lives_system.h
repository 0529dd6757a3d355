#pragma once

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/routine_handle.h"

#include <cstdint>

namespace Lumora::Game::Common {

// The least lives account the game itself needs: the stored "num_lives", a life taken per game, and
// the refill countdown that gives one back every `timeToNextLife` seconds of the run's clock until
// `maxLives` is reached. It sits on the manager's object (PuzzleMatchManager finds it there) and reads
// the manager's configuration. Not yet: the meta-game's own uses (buying a refill, the countdown kept
// in "next_life_time" across runs).
class LivesSystem : public Engine::Component {
public:
    // "num_lives" becomes max(0, lives - 1); below `maxLives` the countdown starts unless it runs.
    void RemoveLife();

    bool refillRunning() const;
    // The run's clock time at which the running countdown gives a life back.
    double nextLifeTime() const { return nextLifeTime_; }
    Engine::RoutineId refillRoutine() const { return refill_; }
    // A saved game's countdown goes on: it next gives a life back in frame `dueFrame`, at clock time
    // `lifeTime`, then counts on as RemoveLife's would.
    void ResumeRefillAt(std::uint64_t dueFrame, double lifeTime);

private:
    Engine::Routine RefillCountdown(float seconds);
    Engine::Routine RefillCountdownFrom(std::uint64_t dueFrame);
    // Gives one life back; false once the account is full and the countdown ends.
    bool GiveLifeBack();
    float NextRefillSeconds();

    Engine::RoutineId refill_;
    double nextLifeTime_ = 0.0;
};

} // namespace Lumora::Game::Common
