#include "engine/canvas.h"

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/transform.h"

#include <algorithm>
#include <cmath>

namespace Lumora::Engine {

Canvas::Canvas() {
    if (gameObject().GetComponent<RectTransform>() == nullptr) {
        gameObject().AddComponent<RectTransform>();
    }
}

RectTransform& Canvas::rectTransform() const {
    // A RectTransform is added by the constructor; nothing removes components.
    return *gameObject().GetComponent<RectTransform>();
}

float Canvas::scaleFactor() const {
    float factor = constantScaleFactor;
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) {
            return 1.0f;
        }
        // Blending the logarithms keeps the result between the two pure fits for any screen shape.
        const float byWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
        const float byHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
        const float match =
            std::clamp(std::isnan(matchWidthOrHeight) ? 0.0f : matchWidthOrHeight, 0.0f, 1.0f);
        factor = std::exp2(byWidth + (byHeight - byWidth) * match);
    }
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

Vector2 Canvas::size() const {
    const float factor = scaleFactor();
    return {static_cast<float>(Screen::Width()) / factor, static_cast<float>(Screen::Height()) / factor};
}

bool Canvas::isRootCanvas() const {
    return rectTransform().IsLayoutRoot();
}

void Canvas::PlaceRoot() {
    if (!isRootCanvas()) {
        return;
    }
    const RectTransform& rt = rectTransform();
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    const float factor = scaleFactor();
    Transform& t = transform();
    t.localRotation = 0.0f;
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera && worldCamera != nullptr) {
        const float unitsPerPixel = 2.0f * worldCamera->orthographicSize / height;
        const Vector3 eye = worldCamera->transform().position();
        t.SetPosition({eye.x + (rt.pivot.x - 0.5f) * width * unitsPerPixel,
                       eye.y + (rt.pivot.y - 0.5f) * height * unitsPerPixel, eye.z + planeDistance});
        t.localScale = {factor * unitsPerPixel, factor * unitsPerPixel, 1.0f};
    } else {
        t.SetPosition({rt.pivot.x * width, rt.pivot.y * height, 0.0f});
        t.localScale = {factor, factor, 1.0f};
    }
}

void Canvas::UpdateLayout() {
    PlaceRoot();
    gameObject().GetComponentsInChildren<RectTransform>(layoutScratch_, true);
    // Parents come before their children in this walk, so each one reads a settled parent.
    for (RectTransform* rt : layoutScratch_) {
        if (!rt->IsLayoutRoot()) {
            const Vector2 local = rt->LocalPivotPosition();
            rt->transform().localPosition.x = local.x;
            rt->transform().localPosition.y = local.y;
        }
    }
    layoutScratch_.clear();
}

void Canvas::LateUpdate() {
    if (isRootCanvas()) {
        UpdateLayout();
    }
}

} // namespace Lumora::Engine
