/*
 * Puts world sprites in order and draws them, and particle bursts, as textured rectangles.
 * SortForDrawing reorders the caller's list, which is then to be drawn from first to last so that
 * later sprites cover earlier ones. DrawWorldSprite joins a sprite's transform with the momentary
 * look of its object, maps the result to pixels and passes a cached picture to DrawTexture.
 * DrawParticles places one shared dot many times instead. Time, comfort settings and pictures all
 * come from the DrawContext, and no animation state is kept here.
 */
#include "platform/sdl/sprite_pass.h"

#include "core/auto_kill_pooled.h"
#include "engine/animator.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/particle_effect.h"
#include "engine/sprite.h"
#include "engine/transform.h"
#include "platform/sdl/draw_context.h"
#include "platform/sdl/particles.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/screen_mapping.h"
#include "platform/sdl/trigger_looks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Lumora::Platform::Sdl {

namespace {

// Compared field by field, so layer 0 with order 9 still lies under layer 1 with order 0. The walk
// index settles what is left, which matters because std::sort does not keep equal items in their
// old order.
struct DrawKey {
    int layer;
    int order;
    std::uint64_t colliderSerial; // 0 for a sprite nothing picks
    std::uint32_t walkIndex;

    bool operator<(const DrawKey& other) const {
        if (layer != other.layer) {
            return layer < other.layer;
        }
        if (order != other.order) {
            return order < other.order;
        }
        if (colliderSerial != other.colliderSerial) {
            return colliderSerial < other.colliderSerial;
        }
        return walkIndex < other.walkIndex;
    }
};

// A disabled collider counts as none: its sprite gets serial 0 and sorts with the ones that cannot
// be picked.
DrawKey KeyOf(const SceneContents::WorldSprite& item) {
    const Engine::Collider2D* collider = item.sprite->gameObject().GetComponent<Engine::Collider2D>();
    const bool pickable = collider != nullptr && collider->enabled();
    return {item.sprite->SortingLayerIndex(), item.sprite->sortingOrder,
            pickable ? collider->creationSerial() : 0, item.walkIndex};
}

// An enabled animator decides alone, even when its look turns out plain; the effect is asked only
// without one. The test for a positive time guards the division: 0.5 s into a life of 2 s gives a
// progress of 0.25.
Look LookOf(const Engine::GameObject& object, double now, const LookSettings& settings) {
    if (const auto* animator = object.GetComponent<Engine::Animator>();
        animator != nullptr && animator->enabled()) {
        return TriggerLook(*animator, now, settings);
    }
    if (const auto* effect = object.GetComponent<Core::AutoKillPooled>();
        effect != nullptr && effect->time > 0.0f) {
        return EffectLook(effect->AccumulatedTime() / effect->time, settings);
    }
    return {};
}

// The high-contrast board: the cells' background goes near black, so every candy's colour and shape
// stands out against it.
bool IsCellBackground(const std::string& picture) {
    return picture.starts_with("Tiles/bg_");
}

constexpr Engine::Color HighContrastCell{0.1f, 0.1f, 0.13f, 1.0f};

} // namespace

void SortForDrawing(std::vector<SceneContents::WorldSprite>& sprites) {
    // Keys worked out once per sprite rather than at every comparison.
    thread_local std::vector<std::pair<DrawKey, SceneContents::WorldSprite>> keyed;
    // The buffer keeps its capacity between calls on the same thread, so it seldom has to
    // allocate; the entries of the last call must go first.
    keyed.clear();
    for (const auto& item : sprites) {
        keyed.emplace_back(KeyOf(item), item);
    }
    // Compares the keys alone, since a pair's own comparison would go on to the sprites.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        sprites[i] = keyed[i].second;
    }
}

void DrawWorldSprite(const DrawContext& context, const ScreenMapping& mapping, const Engine::Sprite& sprite) {
    const Engine::GameObject& object = sprite.gameObject();
    const Engine::WorldPose pose = object.transform().worldPose();
    const Look look = LookOf(object, context.now, context.looks);
    const float ppu = mapping.pixelsPerUnit();
    // The size is taken without its sign, as mirroring is handled by the flips below. A sprite 1
    // unit wide at scale -0.5 and 100 pixels per unit is 50 pixels wide.
    const float baseWidth = std::abs(sprite.size.x * pose.lossyScale.x) * ppu;
    const float baseHeight = std::abs(sprite.size.y * pose.lossyScale.y) * ppu;
    // Tested before the look is applied, so what counts is the transform's size, not a momentary
    // shrink.
    if (baseWidth < 0.5f || baseHeight < 0.5f) {
        return;
    }
    Engine::Vector3 center = pose.position;
    // The offset is a share of the picture's size, so it is turned into world units while y still
    // points up: -0.08 on a picture 2 units tall lowers it by 0.16. It follows the world's axes,
    // not the sprite's rotation.
    center.y += look.offset.y * std::abs(sprite.size.y * pose.lossyScale.y);
    center.x += look.offset.x * std::abs(sprite.size.x * pose.lossyScale.x);
    Placement placement;
    placement.center = mapping.ToPixels(center);
    placement.width = baseWidth * look.scale.x;
    placement.height = baseHeight * look.scale.y;
    // Looks count degrees counter-clockwise, SDL's rotated copies clockwise, hence the minus sign.
    placement.angle = -(pose.rotation + look.rotation);
    // A flipped sprite under a negative scale is mirrored twice, which cancels out.
    placement.flipX = sprite.flipX != (pose.lossyScale.x < 0.0f);
    placement.flipY = sprite.flipY != (pose.lossyScale.y < 0.0f);
    // Rasterised at the picture's own drawn size: a look's pulse stretches it rather than re-rasterising.
    const PictureCache::Picture& picture = context.pictures->Get(sprite.sprite, baseWidth, baseHeight);
    Engine::Color color = sprite.color.WithAlpha(sprite.color.a * look.alpha);
    if (context.highContrast && IsCellBackground(sprite.sprite)) {
        // Only the colour is replaced; the alpha already worked out is kept, so a cell can still
        // fade.
        color = HighContrastCell.WithAlpha(color.a);
    }
    DrawTexture(context, picture.texture, placement, color, look.brighten);
}

void DrawParticles(const DrawContext& context, const ScreenMapping& mapping,
                   const Engine::ParticleEffect& effect, float spreadPixels) {
    const Engine::GameObject& object = effect.gameObject();
    const Engine::Vector3 origin = object.transform().position();
    const SDL_FPoint center = mapping.ToPixels(origin);
    // While name, position and start time stay the same, each frame arrives at the same seed, so
    // the burst can be worked out from the elapsed time without storing particles.
    const std::uint32_t seed = ParticleSeed(object.name, origin.xy(), effect.startedAt());
    const bool white =
        object.name.find("White") != std::string::npos || object.name.find("Spawn") != std::string::npos;
    const double elapsed = context.now - effect.startedAt();
    // Reduced motion: a quarter of the particles, flying half as far, fainter.
    const bool calm = context.looks.reduceMotion;
    const int count = calm ? ParticlesPerBurst / 4 : ParticlesPerBurst;
    if (calm) {
        spreadPixels *= 0.5f;
    }
    for (int i = 0; i < count; ++i) {
        // The index is spread over the full burst rather than taken from its start: with a quarter
        // of the particles it runs 0, 4, 8 and so on.
        Particle particle =
            BurstParticle(seed, i * (ParticlesPerBurst / count), elapsed, effect.duration, white);
        if (calm) {
            particle.alpha *= 0.6f;
        }
        Placement placement;
        placement.center = {center.x + particle.position.x * spreadPixels,
                            center.y - particle.position.y * spreadPixels};
        placement.width = placement.height = particle.size * spreadPixels;
        DrawTexture(context, context.dot, placement, particle.color.WithAlpha(particle.alpha));
    }
}

} // namespace Lumora::Platform::Sdl
