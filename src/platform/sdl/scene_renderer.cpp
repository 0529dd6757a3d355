#include "platform/sdl/scene_renderer.h"

#include "engine/runtime.h"

#include <SDL.h>

#include <utility>

namespace Lumora::Platform::Sdl {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path artDirectory)
    : renderer_(renderer), artDirectory_(std::move(artDirectory)) {}

SceneRenderer::~SceneRenderer() = default;

// not yet: draws only the background colour; the scene graph's pictures, texts and effects follow.
void SceneRenderer::Draw(Engine::Runtime& /*run*/) {
    SDL_SetRenderDrawColor(renderer_, 24, 28, 48, 255);
    SDL_RenderClear(renderer_);
}

} // namespace Lumora::Platform::Sdl
