#include "platform/sdl/offscreen_drawing.h"

#include "engine/runtime.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_handles.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace Lumora::Platform::Sdl {

namespace {

class VideoStarted {
public:
    VideoStarted() {
        // A caller that names a driver keeps it; everyone else needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw OffscreenError(std::string("SDL video cannot start: ") + SDL_GetError());
        }
    }
    ~VideoStarted() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    VideoStarted(const VideoStarted&) = delete;
    VideoStarted& operator=(const VideoStarted&) = delete;
};

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

} // namespace

OffscreenDrawing DrawOffscreen(Engine::Runtime& run, const std::filesystem::path& artDirectory) {
    const int width = run.screenWidth();
    const int height = run.screenHeight();
    VideoStarted video;
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (target == nullptr) {
        throw OffscreenError(std::string("no room for a picture of ") + std::to_string(width) + " x " +
                             std::to_string(height) + ": " + SDL_GetError());
    }
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(target.get()));
    if (renderer == nullptr) {
        throw OffscreenError(std::string("the software renderer cannot start: ") + SDL_GetError());
    }

    OffscreenDrawing drawing;
    {
        // The renderer goes before the target it draws into; the run's catalog lets go of its gate then.
        SceneRenderer scene(renderer.get(), artDirectory);
        run.MakeCurrent();
        scene.Draw(run);
        drawing.missingPictures = scene.pictures().reported();
    }
    drawing.picture.width = width;
    drawing.picture.height = height;
    drawing.picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Read back as a window's frame would be before it is presented.
    if (SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, drawing.picture.pixels.data(),
                             width * 4) != 0) {
        throw OffscreenError(std::string("the picture drawn cannot be read back: ") + SDL_GetError());
    }
    return drawing;
}

} // namespace Lumora::Platform::Sdl
