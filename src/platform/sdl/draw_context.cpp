/*
 * Puts one texture on the target, cut to its fill, turned and tinted. DrawTexture first drops what
 * could not be seen, then copies once, and brightening adds a second, additive copy of the same
 * rectangle. Blend mode and colour mods are stored in the texture itself, so each drawing call
 * sets them anew before it copies.
 */
#include "platform/sdl/draw_context.h"

#include <algorithm>
#include <cmath>

namespace Lumora::Platform::Sdl {

namespace {

Uint8 Channel(float value) {
    // Clamped first, so that a channel above 1 stays at 255 instead of wrapping round in the
    // Uint8; 0.5 becomes 128.
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

bool OffTarget(const DrawContext& context, const Placement& placement) {
    // The turned rectangle lies within the circle through its corners.
    const float reach = 0.5f * std::hypot(placement.width, placement.height);
    // A 60 by 80 rectangle reaches 50 pixels at whatever angle, so with its centre at x = -51 it
    // is off the target.
    return placement.center.x + reach < 0.0f || placement.center.y + reach < 0.0f ||
           placement.center.x - reach > static_cast<float>(context.screenWidth) ||
           placement.center.y - reach > static_cast<float>(context.screenHeight);
}

} // namespace

void DrawTexture(const DrawContext& context, SDL_Texture* texture, const Placement& placement,
                 Engine::Color color, float brighten, float fill) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (texture == nullptr || color.a <= 0.002f || fill <= 0.0f || placement.width < 0.5f ||
        placement.height < 0.5f || OffTarget(context, placement)) {
        return;
    }
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    const SDL_FRect full{placement.center.x - placement.width * 0.5f,
                         placement.center.y - placement.height * 0.5f, placement.width, placement.height};
    SDL_FRect destination = full;
    SDL_Rect source{0, 0, textureWidth, textureHeight};
    if (fill < 1.0f) {
        // Filled from the left edge of the picture as it is shown (the right one when mirrored).
        source.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(textureWidth) * fill)));
        // Source and destination shrink by the same share, which keeps the picture from being
        // squeezed: at a fill of 0.25, 50 of 200 texels go onto 25 of 100 pixels.
        destination.w = full.w * fill;
        if (placement.flipX) {
            source.x = textureWidth - source.w;
            destination.x = full.x + full.w - destination.w;
        }
    }
    // SDL takes the pivot relative to the destination. Using the full rectangle's centre makes a
    // part-filled bar turn as the full one would: with 25 of 100 pixels drawn from the left, the
    // pivot is at x = 50, outside the drawn part.
    const SDL_FPoint pivot{full.x + full.w * 0.5f - destination.x, full.y + full.h * 0.5f - destination.y};
    const int flip = (placement.flipX ? SDL_FLIP_HORIZONTAL : 0) | (placement.flipY ? SDL_FLIP_VERTICAL : 0);
    const auto copy = [&] {
        if (placement.angle == 0.0f && flip == 0) {
            SDL_RenderCopyF(context.renderer, texture, &source, &destination);
        } else {
            SDL_RenderCopyExF(context.renderer, texture, &source, &destination, placement.angle, &pivot,
                              static_cast<SDL_RendererFlip>(flip));
        }
    };
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, Channel(color.a));
    copy();
    // Adds the untinted texture on top, weighted by brighten and opacity, so that a faded picture
    // is lifted less.
    if (brighten > 0.0f) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, Channel(brighten * color.a));
        copy();
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
}

} // namespace Lumora::Platform::Sdl
