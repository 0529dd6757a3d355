/*
 * Gives the system clock's time since its epoch in whole seconds, dropping the fraction.
 */
#include "app/system_wall_clock.h"

#include <chrono>

namespace Lumora::App {

std::int64_t SystemWallClock::SecondsNow() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

} // namespace Lumora::App
