/*
 * Draws one root canvas by walking its object tree depth-first, each object beneath its own
 * children. Opacity, tint, grey and zoom are passed down by value, so a change reaches an object's
 * subtree but never its siblings. At each object the layout rectangle becomes a box in target
 * pixels, the animator's look and a held or disabled button adjust the state, and the components
 * are drawn from the result. The boxes are read from the layout, which therefore has to be updated
 * before the walk.
 */
#include "platform/sdl/canvas_pass.h"

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/particle_effect.h"
#include "engine/rect_transform.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "platform/sdl/draw_context.h"
#include "platform/sdl/picture_cache.h"
#include "platform/sdl/screen_mapping.h"
#include "platform/sdl/sprite_pass.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/trigger_looks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Lumora::Platform::Sdl {

namespace {

// A uniform scale about a point, which is all that looks and pressed buttons do to a subtree:
// p' = factor * p + shift.
struct Zoom {
    float factor = 1.0f;
    SDL_FPoint shift{0.0f, 0.0f};

    SDL_FPoint Apply(SDL_FPoint p) const { return {factor * p.x + shift.x, factor * p.y + shift.y}; }
    // This zoom followed by a scale of `by` about `center` (a point already zoomed).
    Zoom Then(float by, SDL_FPoint center) const {
        // From by * (p' - center) + center, with p' = factor * p + shift. Pressing an unzoomed
        // button centred at (100, 50) gives factor 0.94 and shift (6, 3), so the centre maps to 94
        // + 6 = 100 and 47 + 3 = 50 and stays put.
        return {factor * by, {by * shift.x + center.x * (1.0f - by), by * shift.y + center.y * (1.0f - by)}};
    }
};

// Copied at each step down the tree. The defaults are the state at the root: opaque, untinted, in
// colour and unzoomed.
struct Inherited {
    float alpha = 1.0f;
    float tint = 1.0f; // multiplies the colour channels
    bool greyscale = false;
    bool interactable = true; // canvas groups above let presses through
    bool blocksRaycasts = true;
    Engine::Button* button = nullptr; // the nearest button above (or on) the object, if it takes presses
    Zoom zoom;
};

// Where a rectangle of the layout lands on the target.
struct Box {
    Placement placement;
    float pixelsPerUnit = 1.0f; // layout units to pixels, for font sizes
    bool Contains(SDL_FPoint p) const {
        // Undoing the turn lets the point be compared with half sizes, edges included. With a 200
        // by 50 box turned by 90 degrees, a point 80 pixels below the centre comes back as x = 80,
        // y = 0 and is inside.
        const float radians = -placement.angle * std::numbers::pi_v<float> / 180.0f;
        const float dx = p.x - placement.center.x;
        const float dy = p.y - placement.center.y;
        // Back into the box's own axes (SDL's angle turns clockwise on screen).
        const float x = dx * std::cos(radians) - dy * std::sin(radians);
        const float y = dx * std::sin(radians) + dy * std::cos(radians);
        return std::abs(x) <= placement.width * 0.5f && std::abs(y) <= placement.height * 0.5f;
    }
};

// Works from the corners after transform, mapping and zoom, so whatever turn and scale they add
// ends up in one placement. Width and height are edge lengths and therefore never negative.
Box BoxOf(const Engine::RectTransform& rect, const ScreenMapping& mapping, const Zoom& zoom) {
    const Engine::Rect r = rect.rect();
    const Engine::Transform& t = rect.transform();
    const SDL_FPoint bottomLeft = zoom.Apply(mapping.ToPixels(t.TransformPoint({r.xMin(), r.yMin(), 0.0f})));
    const SDL_FPoint bottomRight = zoom.Apply(mapping.ToPixels(t.TransformPoint({r.xMax(), r.yMin(), 0.0f})));
    const SDL_FPoint topLeft = zoom.Apply(mapping.ToPixels(t.TransformPoint({r.xMin(), r.yMax(), 0.0f})));
    const SDL_FPoint topRight = zoom.Apply(mapping.ToPixels(t.TransformPoint({r.xMax(), r.yMax(), 0.0f})));
    Box box;
    box.placement.center = {(bottomLeft.x + topRight.x) * 0.5f, (bottomLeft.y + topRight.y) * 0.5f};
    box.placement.width = std::hypot(bottomRight.x - bottomLeft.x, bottomRight.y - bottomLeft.y);
    box.placement.height = std::hypot(topLeft.x - bottomLeft.x, topLeft.y - bottomLeft.y);
    box.placement.angle = std::atan2(bottomRight.y - bottomLeft.y, bottomRight.x - bottomLeft.x) * 180.0f /
                          std::numbers::pi_v<float>;
    // A tiny angle left by float arithmetic becomes exactly 0, which DrawTexture asks for before
    // it takes its plain, unturned copy.
    if (std::abs(box.placement.angle) < 0.01f) {
        box.placement.angle = 0.0f;
    }
    // A negative scale mirrors the rectangle; its corners say so.
    box.placement.flipX = (bottomRight.x - bottomLeft.x) < 0.0f && box.placement.angle == 0.0f;
    if (box.placement.flipX) {
        box.placement.angle = 0.0f;
    }
    // Measured from the zoomed corners, so the zoom is included: 100 units shown 150 pixels high
    // give 1.5. A rectangle without height offers nothing to divide by and takes the scale of its
    // transform, mapping and zoom instead.
    box.pixelsPerUnit = r.height > 0.0f ? box.placement.height / r.height
                                        : std::abs(t.lossyScale().y) * mapping.pixelsPerUnit() * zoom.factor;
    return box;
}

ScreenMapping MappingOf(const Engine::Canvas& canvas, int width, int height, const Engine::Camera* fallback) {
    if (canvas.renderMode == Engine::CanvasRenderMode::ScreenSpaceCamera) {
        return ScreenMapping::Through(canvas.worldCamera != nullptr ? canvas.worldCamera : fallback, width,
                                      height);
    }
    return ScreenMapping::Overlay(width, height);
}

Engine::Color Tinted(Engine::Color color, const Inherited& state, float alpha = 1.0f) {
    // Grey comes before the tint and leaves the opacity alone. Pure red on a disabled button
    // becomes 0.3 in each channel, then 0.24 with the tint of 0.8.
    if (state.greyscale) {
        const float grey = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        color = {grey, grey, grey, color.a};
    }
    return {color.r * state.tint, color.g * state.tint, color.b * state.tint, color.a * state.alpha * alpha};
}

void DrawImage(const DrawContext& context, const Engine::Image& image, const Box& box, const Inherited& state,
               const Look& look) {
    Placement placement = box.placement;
    SDL_Texture* texture = context.white;
    if (!image.sprite.empty()) {
        // Rasterised at the size before any look's zoom, so that a pop does not rasterise every frame.
        const float unzoomed = state.zoom.factor > 0.0f ? 1.0f / state.zoom.factor : 1.0f;
        // A 100 pixel picture on a pressed button is placed 94 wide; dividing by 0.94 asks the
        // cache for the same 100 again.
        const PictureCache::Picture& picture =
            context.pictures->Get(image.sprite, placement.width * unzoomed, placement.height * unzoomed,
                                  image.greyscale || state.greyscale);
        texture = picture.texture;
        if (image.preserveAspect && picture.width > 0 && picture.height > 0) {
            const float aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
            // The side that is too long is cut and the centre kept. A 200 by 100 picture has an
            // aspect of 2; a 300 by 100 box has 3, so the width drops to 200.
            if (placement.width / placement.height > aspect) {
                placement.width = placement.height * aspect;
            } else {
                placement.height = placement.width / aspect;
            }
        }
    }
    DrawTexture(context, texture, placement, Tinted(image.color, state, look.alpha), look.brighten,
                image.fillAmount);
}

void DrawText(const DrawContext& context, const Engine::Text& text, const Box& box, const Inherited& state,
              const Look& look) {
    if (text.text.empty()) {
        return;
    }
    const Placement& area = box.placement;
    // The zoom is part of pixelsPerUnit, so the font follows a press or a pop: size 40 is rendered
    // at 20 for 0.5 pixels per unit and at 19 for 0.47.
    const int pixelSize =
        static_cast<int>(std::lround(static_cast<float>(text.fontSize) * box.pixelsPerUnit));
    const TextCache::Rendered& rendered =
        context.texts->Get(text.text, pixelSize, std::max(1, static_cast<int>(area.width)));
    if (rendered.texture == nullptr) {
        return;
    }
    // Too big for its box: shrunk to fit, as a best-fit text does.
    const float shrink = std::min({1.0f, area.width / static_cast<float>(rendered.width),
                                   area.height * 1.15f / static_cast<float>(rendered.height)});
    Placement placement = area;
    placement.width = static_cast<float>(rendered.width) * shrink;
    placement.height = static_cast<float>(rendered.height) * shrink;
    // Half of the free width, applied along the turned baseline and not the screen's x axis. A 200
    // pixel text in a 300 pixel box moves by 50, to the left or the right.
    const float slack = (area.width - placement.width) * 0.5f;
    const float radians = area.angle * std::numbers::pi_v<float> / 180.0f;
    const float shiftAlong = text.alignment == Engine::TextAlignment::Left    ? -slack
                             : text.alignment == Engine::TextAlignment::Right ? slack
                                                                              : 0.0f;
    placement.center = {area.center.x + shiftAlong * std::cos(radians),
                        area.center.y + shiftAlong * std::sin(radians)};
    const float alpha = state.alpha * look.alpha * text.color.a;
    if (rendered.outline != nullptr) {
        Placement stroke = placement;
        // One outline width on each side, shrunk with the text: a width of 4 at half size adds 4
        // pixels in all.
        const float grow = 2.0f * static_cast<float>(rendered.outlineWidth) * shrink;
        stroke.width += grow;
        stroke.height += grow;
        // A soft drop beneath the stroke lifts the text off the picture behind it.
        Placement shadow = stroke;
        const float drop = std::max(1.0f, static_cast<float>(pixelSize) * 0.07f);
        shadow.center = {stroke.center.x, stroke.center.y + drop};
        DrawTexture(context, rendered.outline, shadow, {0.05f, 0.02f, 0.12f, 0.35f * alpha});
        DrawTexture(context, rendered.outline, stroke, {0.22f, 0.1f, 0.35f, 0.9f * alpha});
    }
    DrawTexture(context, rendered.texture, placement, Tinted(text.color, state, look.alpha));
}

// Keeps a reference to the mapping, which has to outlive the walk. SetTime belongs before Visit,
// or the looks are worked out for time 0.
class CanvasWalk {
public:
    CanvasWalk(const DrawContext& context, const ScreenMapping& mapping)
        : context_(&context), mapping_(mapping) {}

    void Visit(const Engine::GameObject& object, Inherited state) {
        if (!object.activeInHierarchy() || object.IsDestroyed()) {
            return;
        }
        if (const auto* group = object.GetComponent<Engine::CanvasGroup>();
            group != nullptr && group->enabled()) {
            // A group multiplies into what it inherits, so 0.5 inside 0.5 is 0.25. One that
            // ignores its parents starts afresh with its own opacity and switches.
            state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
            state.interactable = (group->ignoreParentGroups || state.interactable) && group->interactable;
            state.blocksRaycasts =
                (group->ignoreParentGroups || state.blocksRaycasts) && group->blocksRaycasts;
        }
        if (state.alpha <= 0.002f) {
            return;
        }
        const auto* rect = object.GetComponent<Engine::RectTransform>();
        Look look;
        if (const auto* animator = object.GetComponent<Engine::Animator>();
            animator != nullptr && animator->enabled()) {
            look = TriggerLook(*animator, now_, context_->looks);
        }
        Box box;
        if (rect != nullptr) {
            box = BoxOf(*rect, mapping_, state.zoom);
            const float grow = look.scale.y;
            if (grow != 1.0f) {
                // Scaling about the box's centre makes the object grow in place, and its children
                // follow through the inherited zoom. The box predates this scale, so it is built
                // again.
                state.zoom = state.zoom.Then(grow, box.placement.center);
                box = BoxOf(*rect, mapping_, state.zoom);
            }
        }
        auto* button = object.GetComponent<Engine::Button>();
        if (button != nullptr && button->enabled() && rect != nullptr) {
            // The object's own switch or a group above can disable the button. Grey and tint go
            // into the state, so the pictures and labels below it change too.
            if (!button->interactable || !state.interactable) {
                state.greyscale = true;
                state.tint *= 0.8f;
                state.button = nullptr;
            } else if (state.button = button; Pressed(box)) {
                // The pointer was tested against the unshrunk box, so a press close to the edge
                // still counts although the button is drawn smaller.
                state.tint *= 0.85f;
                state.zoom = state.zoom.Then(0.94f, box.placement.center);
                box = BoxOf(*rect, mapping_, state.zoom);
            }
        }
        // The look's opacity joins the state so that the children fade too. Draw therefore passes
        // it on as 1, or the object's own pictures would fade twice.
        state.alpha *= look.alpha;
        Draw(object, rect, box, state, look);
        const Engine::Transform& transform = object.transform();
        for (std::size_t i = 0; i < transform.childCount(); ++i) {
            Visit(transform.GetChild(i).gameObject(), state);
        }
    }

    void SetTime(double now) { now_ = now; }

private:
    bool Pressed(const Box& box) const { return context_->pointerHeld && box.Contains(context_->pointer); }

    void Draw(const Engine::GameObject& object, const Engine::RectTransform* rect, const Box& box,
              const Inherited& state, const Look& look) {
        Look own; // the scale is already in the zoom; the rest applies to this object's own pictures
        own.alpha = 1.0f;
        own.brighten = look.brighten;
        // Components are drawn in the order they have on the object. Images and texts need the
        // layout's box; sprites and effects can do without a rect.
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            const Engine::Component& component = object.GetComponentAt(i);
            if (!component.enabled()) {
                continue;
            }
            if (const auto* image = dynamic_cast<const Engine::Image*>(&component);
                image != nullptr && rect) {
                DrawImage(*context_, *image, box, state, own);
            } else if (const auto* text = dynamic_cast<const Engine::Text*>(&component);
                       text != nullptr && rect) {
                DrawText(*context_, *text, box, state, own);
            } else if (const auto* sprite = dynamic_cast<const Engine::Sprite*>(&component)) {
                if (!sprite->sprite.empty()) {
                    DrawWorldSprite(*context_, mapping_, *sprite);
                }
            } else if (const auto* effect = dynamic_cast<const Engine::ParticleEffect*>(&component)) {
                if (effect->isPlaying()) {
                    const float spread =
                        rect != nullptr ? std::max(box.placement.width, box.placement.height) : 0.0f;
                    // An effect gets the longer side of its box, but at least 18% of the screen
                    // width: 180 pixels on a 1000 pixel target, also when there is no box.
                    DrawParticles(*context_, mapping_, *effect,
                                  std::max(spread, 0.18f * static_cast<float>(context_->screenWidth)));
                }
            }
        }
    }

    const DrawContext* context_;
    const ScreenMapping& mapping_;
    double now_ = 0.0;
};

} // namespace

void SortCanvases(std::vector<Engine::Canvas*>& canvases) {
    // Stability matters: with std::sort, overlapping canvases of equal order could change places.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Engine::Canvas* a, const Engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
}

void DrawCanvas(const DrawContext& context, Engine::Canvas& canvas, const Engine::Camera* fallbackCamera) {
    canvas.UpdateLayout();
    const ScreenMapping mapping =
        MappingOf(canvas, context.screenWidth, context.screenHeight, fallbackCamera);
    CanvasWalk walk(context, mapping);
    walk.SetTime(context.now);
    walk.Visit(canvas.gameObject(), {});
}

} // namespace Lumora::Platform::Sdl
