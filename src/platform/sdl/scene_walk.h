#pragma once

#include <cstdint>
#include <vector>

namespace Lumora::Engine {
class Canvas;
class ParticleEffect;
class Runtime;
class Sprite;
} // namespace Lumora::Engine

namespace Lumora::Platform::Sdl {

// What one frame draws, gathered in one walk of the open scenes (in the order they were opened, then
// the scene that survives scene changes), each scene's roots in order, depth-first in sibling order,
// over objects active in the hierarchy. A root canvas's subtree belongs to the canvas pass.
struct SceneContents {
    struct WorldSprite {
        const Engine::Sprite* sprite;
        std::uint32_t walkIndex; // the last key of the drawing order
    };
    std::vector<WorldSprite> sprites;
    std::vector<const Engine::ParticleEffect*> effects;
    std::vector<Engine::Canvas*> canvases; // root canvases in walk order

    void Clear();
};

void GatherScene(Engine::Runtime& run, SceneContents& contents);

} // namespace Lumora::Platform::Sdl
