#pragma once

#include "engine/math.h"
#include "platform/sdl/trigger_looks.h"

#include <SDL.h>

namespace Lumora::Platform::Sdl {

class PictureCache;
class TextCache;

// What every pass of one frame draws with.
struct DrawContext {
    SDL_Renderer* renderer = nullptr;
    PictureCache* pictures = nullptr;
    TextCache* texts = nullptr;
    SDL_Texture* white = nullptr; // a white pixel, for plain rectangles
    SDL_Texture* dot = nullptr;   // a soft round dot, for particles
    double now = 0.0;             // simulated seconds
    int screenWidth = 0;
    int screenHeight = 0;
    SDL_FPoint pointer{}; // in target pixels, y down
    bool pointerHeld = false;
    // The player's comfort switches, read from the run's stored settings once per frame.
    LookSettings looks;
    bool highContrast = false;
};

// A texture placed on the target: its centre, size and turn (degrees clockwise, as SDL has it).
struct Placement {
    SDL_FPoint center{};
    float width = 0.0f;
    float height = 0.0f;
    float angle = 0.0f;
    bool flipX = false;
    bool flipY = false;
};

// Draws `texture` (or the part of it from the left given by `fill`, for bars) tinted by `color` and
// lifted towards white by `brighten`. Nothing is drawn off the target or at no opacity.
void DrawTexture(const DrawContext& context, SDL_Texture* texture, const Placement& placement,
                 Engine::Color color, float brighten = 0.0f, float fill = 1.0f);

} // namespace Lumora::Platform::Sdl
