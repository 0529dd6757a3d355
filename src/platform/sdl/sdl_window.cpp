/*
 * Starts SDL's video, opens the window and gives it a renderer, in that order; the destructor
 * takes them down in reverse. A constructor that throws never reaches the destructor, so each
 * failure path after the start of video undoes by hand what already exists. Scale() measures the
 * window and the renderer afresh at each call, so its answer holds only until the next resize.
 */
#include "platform/sdl/sdl_window.h"

#include "engine/log.h"

#include <SDL.h>

#include <algorithm>

namespace Lumora::Platform::Sdl {

namespace {

// SDL leaves an empty string when it recorded no error, so the fallback keeps the messages built
// from this readable.
std::string SdlError() {
    const char* error = SDL_GetError();
    return error != nullptr && *error != '\0' ? error : "no reason given";
}

} // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw WindowError("there is no display to open a window on (" + SdlError() + ")", true);
    }
    // Where no X server or Wayland answers, SDL falls back to drivers that draw into memory and show
    // nobody anything: a player gets nothing from them. Tests ask for them by name (SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver != nullptr ? driver : "";
    // SDL's hint also reads the environment variable of that name, so a driver chosen either way
    // is accepted here.
    if ((driverName == "offscreen" || driverName == "dummy") &&
        SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(
            "there is no display to open a window on (only SDL's " + driverName + " driver started)", true);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (window_ == nullptr) {
        // Copied before the clean-up, whose own SDL calls may replace the message.
        const std::string error = SdlError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("the window cannot be created (" + error + ")", false);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) {
        Engine::Log::Info("No accelerated renderer ({}); drawing with the software renderer", SdlError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        software_ = true;
    }
    if (renderer_ == nullptr) {
        const std::string error = SdlError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("the window has no renderer (" + error + ")", false);
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr) {
        rendererName_ = info.name;
        // Either sign is enough: the fallback was taken, or the renderer reports the software flag
        // itself. If the info cannot be read, the fallback's answer stands and the name stays
        // empty.
        software_ = software_ || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    const WindowScale scale = Scale();
    Engine::Log::Info("Window of {} x {} pixels on SDL's {} video, drawn by the {} renderer ({})",
                      scale.pixelWidth, scale.pixelHeight, driverName, rendererName_,
                      software_ ? "software" : "accelerated");
}

SdlWindow::~SdlWindow() {
    // The renderer goes before the window it draws into. SDL as a whole is shut down only when no
    // other subsystem is still running.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

WindowScale SdlWindow::Scale() const {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    WindowScale scale;
    // Without an output size, one pixel is taken per window unit.
    if (SDL_GetRendererOutputSize(renderer_, &scale.pixelWidth, &scale.pixelHeight) != 0) {
        scale.pixelWidth = windowWidth;
        scale.pixelHeight = windowHeight;
    }
    // A minimised window may report nothing; the engine's screen never shrinks to zero.
    scale.pixelWidth = std::max(scale.pixelWidth, 1);
    scale.pixelHeight = std::max(scale.pixelHeight, 1);
    // A window 720 units wide with 1440 pixels gives 2.0; a width of zero gives 1.0 instead of a
    // division by zero.
    scale.x = windowWidth > 0 ? static_cast<float>(scale.pixelWidth) / static_cast<float>(windowWidth) : 1.0f;
    scale.y =
        windowHeight > 0 ? static_cast<float>(scale.pixelHeight) / static_cast<float>(windowHeight) : 1.0f;
    return scale;
}

} // namespace Lumora::Platform::Sdl
