#pragma once

#include "game/common/accounts/wall_clock.h"

namespace Lumora::App {

// The device's time of day, for the window's run: the one place the program reads the wall clock.
class SystemWallClock final : public Game::Common::WallClock {
public:
    std::int64_t SecondsNow() const override;
};

} // namespace Lumora::App
