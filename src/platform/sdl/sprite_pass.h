#pragma once

#include "platform/sdl/scene_walk.h"

#include <vector>

namespace Lumora::Engine {
class ParticleEffect;
class Sprite;
} // namespace Lumora::Engine

namespace Lumora::Platform::Sdl {

class ScreenMapping;
struct DrawContext;

// Puts world sprites in drawing order, bottom first: sorting layer, then sorting order; on equal keys
// a sprite whose object can be picked is drawn over one that cannot, and among pickable ones the
// collider made last is on top, exactly as Physics2D decides which one a pointer hits; the rest keep
// the walk's order.
void SortForDrawing(std::vector<SceneContents::WorldSprite>& sprites);

// Draws one world sprite through the camera, with its trigger or effect look.
void DrawWorldSprite(const DrawContext& context, const ScreenMapping& mapping, const Engine::Sprite& sprite);

// Draws a playing particle effect's burst at its object's position; `spreadPixels` is how far the
// fastest particle flies.
void DrawParticles(const DrawContext& context, const ScreenMapping& mapping,
                   const Engine::ParticleEffect& effect, float spreadPixels);

} // namespace Lumora::Platform::Sdl
