#pragma once

#include <filesystem>
#include <memory>

struct SDL_Renderer;

namespace Lumora::Engine {
class Runtime;
}

namespace Lumora::Platform::Sdl {

// Draws a run's scenes as they stand in this frame. The caller owns the renderer and presents.
class SceneRenderer {
public:
    // `artDirectory` holds the pictures by name ("Tiles/candy_red" is Tiles/candy_red.svg there).
    SceneRenderer(SDL_Renderer* renderer, std::filesystem::path artDirectory);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the target and draws `run`'s active scenes; the runtime's screen size is the target's.
    void Draw(Engine::Runtime& run);

private:
    SDL_Renderer* renderer_;
    std::filesystem::path artDirectory_;
};

} // namespace Lumora::Platform::Sdl
