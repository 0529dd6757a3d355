#pragma once

#include <SDL.h>

#include <vector>

namespace Lumora::Engine {
class Button;
class Camera;
class Canvas;
} // namespace Lumora::Engine

namespace Lumora::Platform::Sdl {

struct DrawContext;

// Root canvases in drawing order, bottom first: by sorting order, then in the walk's order.
void SortCanvases(std::vector<Engine::Canvas*>& canvases);

// Lays out and draws one root canvas and everything below it in sibling order: images (plain
// rectangles when they name no picture, filled from the left by their fill amount, in grey when asked),
// texts, sprites and particle effects placed in the layout, with canvas-group opacity, the looks of
// their animators' triggers, and buttons pressed (held under the pointer) or disabled (drawn grey).
// A canvas that renders through a camera and names none uses `fallbackCamera`.
void DrawCanvas(const DrawContext& context, Engine::Canvas& canvas, const Engine::Camera* fallbackCamera);

// The button the pointer at `pixel` (target pixels, y down) would press, over the same layout and order
// the drawing uses: the topmost image there that catches the pointer (its raycastTarget set, under no
// canvas group that lets the pointer through) decides, and gives the button it belongs to when that
// takes presses; null when it belongs to none (a popup's backdrop covers what lies below) or nothing
// is there. `sortedCanvases` as SortCanvases leaves them.
Engine::Button* ButtonAt(const std::vector<Engine::Canvas*>& sortedCanvases, SDL_FPoint pixel,
                         int screenWidth, int screenHeight, const Engine::Camera* fallbackCamera);

} // namespace Lumora::Platform::Sdl
