/*
 * Stores the wall clock in a slot that belongs to the current run: UseWallClock fills or empties
 * it, and CurrentWallClock reads it, giving null when there is no run or no slot yet.
 */
#include "game/common/accounts/wall_clock.h"

#include "engine/runtime.h"

namespace Lumora::Game::Common {

namespace {

struct WallClockSlot {
    std::shared_ptr<const WallClock> clock;
};

} // namespace

const WallClock* CurrentWallClock() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (runtime == nullptr) {
        return nullptr;
    }
    const WallClockSlot* slot = runtime->FindLocal<WallClockSlot>();
    return slot == nullptr ? nullptr : slot->clock.get();
}

void UseWallClock(std::shared_ptr<const WallClock> clock) {
    Engine::Runtime::Get("UseWallClock").Local<WallClockSlot>().clock = std::move(clock);
}

} // namespace Lumora::Game::Common
