/*
 * Turns world positions into render target pixels, either through an orthographic camera or, on an
 * overlay, by flipping y alone.
 */
#include "platform/sdl/screen_mapping.h"

#include "engine/camera.h"

namespace Lumora::Platform::Sdl {

// Starts as an overlay and adds the camera only if its size is positive, which also avoids a
// division by zero. The size is half the visible height: 5 on a 720 pixel high screen gives 72
// pixels per unit.
ScreenMapping ScreenMapping::Through(const Engine::Camera* camera, int screenWidth, int screenHeight) {
    ScreenMapping mapping = Overlay(screenWidth, screenHeight);
    if (camera != nullptr && camera->orthographicSize > 0.0f) {
        mapping.camera_ = camera;
        mapping.pixelsPerUnit_ = static_cast<float>(screenHeight) / (2.0f * camera->orthographicSize);
    }
    return mapping;
}

ScreenMapping ScreenMapping::Overlay(int screenWidth, int screenHeight) {
    ScreenMapping mapping;
    mapping.width_ = screenWidth;
    mapping.height_ = screenHeight;
    return mapping;
}

SDL_FPoint ScreenMapping::ToPixels(Engine::Vector3 world) const {
    // The camera's own mapping, so that what is drawn sits where the pointer's pick finds it.
    const Engine::Vector3 screen = camera_ != nullptr ? camera_->WorldToScreenPoint(world) : world;
    return {screen.x, static_cast<float>(height_) - screen.y};
}

} // namespace Lumora::Platform::Sdl
