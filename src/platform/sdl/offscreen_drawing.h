#pragma once

#include "platform/sdl/rgba_picture.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Lumora::Engine {
class Runtime;
}

namespace Lumora::Platform::Sdl {

class OffscreenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OffscreenDrawing {
    RgbaPicture picture;
    // Pictures the run names that the art lacks or cannot draw (drawn as the stand-in).
    std::vector<std::string> missingPictures;
};

// Draws the run as the window would in this frame, at the run's screen size, with the software renderer
// into memory: no display is needed. SDL's video driver is the dummy one unless SDL_VIDEODRIVER names
// another. Runs no frame of the run, so what is drawn is the run as it stands. Throws OffscreenError
// when SDL cannot start or draw.
OffscreenDrawing DrawOffscreen(Engine::Runtime& run, const std::filesystem::path& artDirectory);

} // namespace Lumora::Platform::Sdl
