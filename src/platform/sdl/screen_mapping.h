#pragma once

#include "engine/math.h"

#include <SDL.h>

namespace Lumora::Engine {
class Camera;
}

namespace Lumora::Platform::Sdl {

// From world (or overlay layout) coordinates, y up, to the render target's pixels, y down.
class ScreenMapping {
public:
    // Through an orthographic camera; without one, world units are pixels as on an overlay canvas.
    static ScreenMapping Through(const Engine::Camera* camera, int screenWidth, int screenHeight);
    static ScreenMapping Overlay(int screenWidth, int screenHeight);

    SDL_FPoint ToPixels(Engine::Vector3 world) const;
    // Pixels per world unit, the same along both axes for an orthographic camera.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

private:
    const Engine::Camera* camera_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    float pixelsPerUnit_ = 1.0f;
};

} // namespace Lumora::Platform::Sdl
