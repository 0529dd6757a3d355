/*
 * Gives static access to the screen size kept by the Runtime, checking a new size before passing
 * it on.
 */
#include "engine/screen.h"

#include "engine/runtime.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Lumora::Engine {

int Screen::Width() {
    return Runtime::Get("Screen").screenWidth();
}

int Screen::Height() {
    return Runtime::Get("Screen").screenHeight();
}

void Screen::SetSize(int newWidth, int newHeight) {
    // Both sides are checked before the Runtime is touched, so a refused size changes nothing;
    // MaxSide itself is accepted.
    if (newWidth <= 0 || newHeight <= 0 || newWidth > MaxSide || newHeight > MaxSide) {
        throw std::invalid_argument(fmt::format("screen size {} x {} is not possible: each side must be "
                                                "between 1 and {} pixels",
                                                newWidth, newHeight, MaxSide));
    }
    Runtime::Get("Screen").SetScreenSize(newWidth, newHeight);
}

} // namespace Lumora::Engine
