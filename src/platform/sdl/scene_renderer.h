#pragma once

#include "engine/math.h"
#include "platform/sdl/scene_walk.h"
#include "platform/sdl/text_cache.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

namespace Lumora::Engine {
class Button;
class Runtime;
} // namespace Lumora::Engine

namespace Lumora::Platform::Sdl {

class AsyncPictureGate;
class PictureCache;

// Draws a run's scenes as they stand in this frame. The caller owns the renderer and presents.
//
// Order, bottom to top: the main camera's background colour; the world sprites of every open scene by
// sorting layer and order (see SortForDrawing), with their animators' looks; the world's particle
// effects; then every root canvas by its sorting order (popups, the HUD, the fade of a scene change).
//
// While it draws a run, the run's asset catalog waits for this renderer's worker to decode the
// pictures of what it creates (see AsyncPictureGate); a renderer that goes away lets the waiting
// operations go.
class SceneRenderer {
public:
    // `artDirectory` holds the pictures by name ("Tiles/candy_red" is Tiles/candy_red.svg there).
    SceneRenderer(SDL_Renderer* renderer, std::filesystem::path artDirectory);
    SceneRenderer(SDL_Renderer* renderer, std::filesystem::path artDirectory, FontSetting font);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the target and draws `run`'s active scenes; the runtime's screen size is the target's.
    // `run` must be the calling thread's current run (it is once it has run a frame on this thread).
    void Draw(Engine::Runtime& run);

    // Hands decoded pictures over and lets the catalog's operations that waited for them go; Draw does
    // it first thing, a loop that skips drawing may call it alone.
    void PumpLoads();

    PictureCache& pictures() { return *pictures_; }
    AsyncPictureGate& gate() { return *gate_; }

private:
    SDL_Texture* MakeDot();
    void ClearWithBackground(Engine::Color color, int width, int height);

    SDL_Renderer* renderer_;
    std::filesystem::path artDirectory_;
    std::unique_ptr<PictureCache> pictures_;
    std::unique_ptr<TextCache> texts_;
    std::shared_ptr<AsyncPictureGate> gate_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* dot_ = nullptr;
    SceneContents contents_;
};

} // namespace Lumora::Platform::Sdl
