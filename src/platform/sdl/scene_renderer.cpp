/*
 * Draws one frame of a run: Draw hands over decoded pictures, fills a DrawContext that the passes
 * share, clears to the background, then gathers, sorts and draws world sprites, particle effects
 * and canvases in that order. The constructor builds the picture and text caches, the loading gate
 * and two small textures that the passes borrow by pointer. The gathered contents live in a
 * member, refilled each frame so that its vectors keep their capacity. The SDL renderer belongs to
 * the caller and must outlive this object, since the textures made here are destroyed through it.
 */
#include "platform/sdl/scene_renderer.h"

#include "engine/asset_catalog.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/key_value_store.h"
#include "engine/particle_effect.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/ui/comfort_settings.h"
#include "platform/sdl/async_picture_gate.h"
#include "platform/sdl/canvas_pass.h"
#include "platform/sdl/draw_context.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/screen_mapping.h"
#include "platform/sdl/sprite_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Lumora::Platform::Sdl {

namespace {

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A single opaque white texel that a pass can stretch and tint to any colour. All four bytes are
// 0xFF, so the byte order of the integer does not matter; the 4 passed on upload is the row pitch
// in bytes. Returns null when SDL cannot create the texture.
SDL_Texture* MakeWhitePixel(SDL_Renderer* renderer) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (texture != nullptr) {
        const Uint32 white = 0xFFFFFFFFu;
        SDL_UpdateTexture(texture, nullptr, &white, 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

// The active scene's main camera wins; the other scenes are asked in index order only when it has
// none. Null means no camera was found, which Draw answers with a black background and unscaled
// world coordinates.
const Engine::Camera* MainCameraOf(Engine::Runtime& run) {
    if (const Engine::Scene* active = run.sceneManager().ActiveScene()) {
        if (const Engine::Camera* camera = Engine::Camera::main(*active)) {
            return camera;
        }
    }
    Engine::SceneManager& scenes = run.sceneManager();
    for (std::size_t i = 0; i < scenes.sceneCount(); ++i) {
        if (const Engine::Camera* camera = Engine::Camera::main(scenes.GetSceneAt(i))) {
            return camera;
        }
    }
    return nullptr;
}

} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path artDirectory)
    : SceneRenderer(renderer, std::move(artDirectory), FontSetting::FromEnvironment()) {}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path artDirectory, FontSetting font)
    : renderer_(renderer), artDirectory_(std::move(artDirectory)),
      pictures_(std::make_unique<PictureCache>(renderer, artDirectory_)),
      texts_(std::make_unique<TextCache>(renderer, std::move(font))),
      gate_(std::make_shared<AsyncPictureGate>(artDirectory_)) {
    // The gate holds a bare pointer to the cache while others may share the gate, so the
    // destructor must close it before the members are destroyed.
    gate_->Attach(pictures_.get());
    white_ = MakeWhitePixel(renderer_);
    dot_ = MakeDot();
    texts_->fontReadable(); // an unreadable font is reported at once, not at the first text
}

SceneRenderer::~SceneRenderer() {
    // The run's catalog may keep the gate after this renderer: nothing may wait for it any more.
    gate_->Close();
    // Either texture may be null, as the constructor carries on when SDL cannot make one.
    if (dot_ != nullptr) {
        SDL_DestroyTexture(dot_);
    }
    if (white_ != nullptr) {
        SDL_DestroyTexture(white_);
    }
}

// Builds a 32 by 32 white disc whose alpha falls off with the distance from the centre. Up to
// distance 0.6 the alpha is clamped to 1; at 0.8 it is about half, and from 1.0 outwards it is 0,
// so the square's corners (distance about 1.37) stay invisible. Returns null if the surface or the
// texture cannot be made.
SDL_Texture* SceneRenderer::MakeDot() {
    constexpr int Side = 32;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_RGBA32));
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_LockSurface(surface.get());
    for (int y = 0; y < Side; ++y) {
        // Rows are stepped by the surface's pitch, which may exceed the 128 bytes of 32 pixels.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < Side; ++x) {
            // The half pixel samples pixel centres and keeps the disc symmetric: x = 0 gives
            // -0.96875 and x = 31 gives +0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / Side * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / Side * 2.0f - 1.0f;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // A bright core with a soft rim.
            const float alpha = std::clamp((1.0f - distance) * 2.5f, 0.0f, 1.0f);
            std::uint8_t* pixel = row + x * 4;
            // The colour stays white even where alpha is 0, so linear filtering does not blend a
            // dark fringe into the rim.
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = Channel(alpha);
        }
    }
    SDL_UnlockSurface(surface.get());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

void SceneRenderer::ClearWithBackground(Engine::Color color, int width, int height) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), 255);
    SDL_RenderClear(renderer_);
    // The camera's colour as light falling from above: lighter at the top, deeper at the bottom.
    const auto shade = [&](float by) {
        return SDL_Color{Channel(color.r * by), Channel(color.g * by), Channel(color.b * by), 255};
    };
    const SDL_Color top = shade(1.3f);
    const SDL_Color bottom = shade(0.65f);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const SDL_Vertex corners[4] = {{{0.0f, 0.0f}, top, {0.0f, 0.0f}},
                                   {{w, 0.0f}, top, {0.0f, 0.0f}},
                                   {{w, h}, bottom, {0.0f, 0.0f}},
                                   {{0.0f, h}, bottom, {0.0f, 0.0f}}};
    const int triangles[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, corners, 4, triangles, 6);
}

void SceneRenderer::PumpLoads() {
    gate_->Pump();
}

void SceneRenderer::Draw(Engine::Runtime& run) {
    // A run seen for the first time gets this renderer's gate here; on later frames the comparison
    // skips the call.
    if (run.assets().gate() != gate_) {
        run.assets().SetGate(gate_);
    }
    PumpLoads();

    DrawContext context;
    context.renderer = renderer_;
    context.pictures = pictures_.get();
    context.texts = texts_.get();
    context.white = white_;
    context.dot = dot_;
    context.now = run.clock().Time();
    context.screenWidth = run.screenWidth();
    context.screenHeight = run.screenHeight();
    const Engine::Vector3 pointer = run.input().mousePosition();
    // The input's y grows upwards and the passes work in pixels growing downwards: on a 720 pixel
    // high screen, y = 700 becomes 20.
    context.pointer = {pointer.x, static_cast<float>(context.screenHeight) - pointer.y};
    context.pointerHeld = run.input().GetMouseButton(0);
    const Game::UI::ComfortSettings comfort = Game::UI::ComfortSettings::Read(run.settings());
    context.looks.reduceMotion = comfort.reduceMotion;
    context.looks.showHint = comfort.idleHint;
    context.highContrast = comfort.highContrast;

    const Engine::Camera* camera = MainCameraOf(run);
    Engine::Color background = camera != nullptr ? camera->backgroundColor : Engine::Color::Black();
    // High contrast overrides whatever colour the camera asks for.
    if (comfort.highContrast) {
        background = Engine::Color::Black();
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Channel(background.r), Channel(background.g), Channel(background.b),
                           255);
    SDL_RenderClear(renderer_);

    // Gathering must come first, as it empties the last frame's lists; sorting follows because the
    // walk visits objects in hierarchy order, not drawing order.
    GatherScene(run, contents_);
    SortForDrawing(contents_.sprites);
    const ScreenMapping world = ScreenMapping::Through(camera, context.screenWidth, context.screenHeight);
    for (const SceneContents::WorldSprite& item : contents_.sprites) {
        DrawWorldSprite(context, world, *item.sprite);
    }
    // A burst is about a cell and a half across.
    const float spread = 0.9f * world.pixelsPerUnit();
    // The spread is in pixels and follows the camera's zoom: at 100 pixels per unit it is 90.
    for (const Engine::ParticleEffect* effect : contents_.effects) {
        DrawParticles(context, world, *effect, spread);
    }
    // Canvases come after everything in the world so that they cover it.
    SortCanvases(contents_.canvases);
    for (Engine::Canvas* canvas : contents_.canvases) {
        DrawCanvas(context, *canvas, camera);
    }
    texts_->EndFrame();
}

} // namespace Lumora::Platform::Sdl
