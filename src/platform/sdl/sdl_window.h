#pragma once

#include "platform/sdl/sdl_input.h"

#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace Lumora::Platform::Sdl {

// The window cannot be had. `noDisplay`: there is no display to open one on at all (no X server, no
// video driver), as on a build machine.
class WindowError : public std::runtime_error {
public:
    WindowError(const std::string& message, bool noDisplay)
        : std::runtime_error(message), noDisplay_(noDisplay) {}
    bool noDisplay() const { return noDisplay_; }

private:
    bool noDisplay_;
};

struct WindowOptions {
    // In window units; portrait, as the game is laid out.
    int width = 720;
    int height = 1280;
    bool fullscreen = false;
    std::string title = "Lumora";
};

// SDL's video, one resizable high-DPI aware window and its renderer: accelerated with vsync when the
// machine has it, else the software renderer (the log says which). The renderer's output size in
// pixels is the engine's screen size.
class SdlWindow {
public:
    // Throws WindowError with what SDL said.
    explicit SdlWindow(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const std::string& rendererName() const { return rendererName_; }
    bool software() const { return software_; }

    // The pixels of the renderer's output and their scale to window units, as they are now (a resize
    // or a move to another screen changes them).
    WindowScale Scale() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string rendererName_;
    bool software_ = false;
};

} // namespace Lumora::Platform::Sdl
