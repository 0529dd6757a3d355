#include "engine/screen.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Lumora::Engine {

namespace {
int width = Screen::DefaultWidth;
int height = Screen::DefaultHeight;
} // namespace

int Screen::Width() {
    return width;
}

int Screen::Height() {
    return height;
}

void Screen::SetSize(int newWidth, int newHeight) {
    if (newWidth <= 0 || newHeight <= 0 || newWidth > MaxSide || newHeight > MaxSide) {
        throw std::invalid_argument(fmt::format("screen size {} x {} is not possible: each side must be "
                                                "between 1 and {} pixels",
                                                newWidth, newHeight, MaxSide));
    }
    width = newWidth;
    height = newHeight;
}

void Screen::ResetForTests() {
    width = DefaultWidth;
    height = DefaultHeight;
}

} // namespace Lumora::Engine
