#pragma once

#include <cstdint>
#include <memory>

namespace Lumora::Game::Common {

// The time of day as the device tells it, for the one account that must count on while the program is
// closed (the lives refill). The rules never read it; the window's front end hands the real clock to
// its run, and tests hand one they set.
class WallClock {
public:
    virtual ~WallClock() = default;
    // Seconds since 1970-01-01 UTC.
    virtual std::int64_t SecondsNow() const = 0;
};

// The wall clock of the calling thread's current run, or null when the run has none (headless runs:
// the lives refill then counts in the run's simulated time alone).
const WallClock* CurrentWallClock();
// Hands the current run its wall clock; null takes it away.
void UseWallClock(std::shared_ptr<const WallClock> clock);

} // namespace Lumora::Game::Common
