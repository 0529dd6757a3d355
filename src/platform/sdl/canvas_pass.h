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

} // namespace Lumora::Platform::Sdl
