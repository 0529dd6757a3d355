#include "engine/canvas.h"

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Lumora::Engine {

Canvas::Canvas() {
    if (gameObject().GetComponent<RectTransform>() == nullptr) {
        gameObject().AddComponent<RectTransform>();
    }
    // Components are only ever appended and never removed, so the first RectTransform stays the first.
    rectTransform_ = gameObject().GetComponent<RectTransform>();
    // A root's size depends on whether it carries a Canvas.
    ++RectTransform::componentVersion_;
}

Canvas::~Canvas() {
    ++RectTransform::componentVersion_;
}

RectTransform& Canvas::rectTransform() const {
    return *rectTransform_;
}

float Canvas::scaleFactor() const {
    // Asked several times a frame with the same screen and settings: the logarithms are worked out again
    // only when one of them changed.
    static_assert(sizeof(ScaleInputs) == 7 * sizeof(float), "ScaleInputs is compared as raw bytes");
    ScaleInputs now{};
    now.referenceResolution = referenceResolution;
    now.matchWidthOrHeight = matchWidthOrHeight;
    now.constantScaleFactor = constantScaleFactor;
    now.width = Screen::Width();
    now.height = Screen::Height();
    now.scaleMode = scaleMode;
    if (scaleFactor_ == 0.0f || std::memcmp(&now, &scaleInputs_, sizeof now) != 0) {
        scaleInputs_ = now;
        scaleFactor_ = ComputeScaleFactor();
    }
    return scaleFactor_;
}

float Canvas::ComputeScaleFactor() const {
    const int width = scaleInputs_.width;
    const int height = scaleInputs_.height;
    float factor = constantScaleFactor;
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) {
            return 1.0f;
        }
        // Blending the logarithms keeps the result between the two pure fits for any screen shape.
        const float byWidth = std::log2(static_cast<float>(width) / referenceResolution.x);
        const float byHeight = std::log2(static_cast<float>(height) / referenceResolution.y);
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
    if (isRootCanvas()) {
        PlaceAsRoot();
    }
}

void Canvas::PlaceAsRoot() {
    const RectTransform& rt = rectTransform();
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    const float factor = scaleFactor();
    Transform& t = transform();
    t.SetLocalRotation(0.0f);
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera && worldCamera != nullptr) {
        const float unitsPerPixel = 2.0f * worldCamera->orthographicSize / height;
        const Vector3 eye = worldCamera->transform().position();
        t.SetPosition({eye.x + (rt.pivot().x - 0.5f) * width * unitsPerPixel,
                       eye.y + (rt.pivot().y - 0.5f) * height * unitsPerPixel, eye.z + planeDistance});
        t.SetLocalScale({factor * unitsPerPixel, factor * unitsPerPixel, 1.0f});
    } else {
        t.SetPosition({rt.pivot().x * width, rt.pivot().y * height, 0.0f});
        t.SetLocalScale({factor, factor, 1.0f});
    }
}

Canvas::LayoutInputs Canvas::InputsOf(const RectTransform& rect, bool isRoot) const {
    LayoutInputs inputs{};
    inputs.anchorMin = rect.anchorMin();
    inputs.anchorMax = rect.anchorMax();
    inputs.pivot = rect.pivot();
    inputs.anchoredPosition = rect.anchoredPosition();
    inputs.sizeDelta = rect.sizeDelta();
    if (isRoot) {
        // This canvas's own rectangle is its size about its pivot, as rect() answers for a root canvas
        // (the first Canvas of the object sizes it).
        if (&rect == rectTransform_ && gameObject().GetComponent<Canvas>() == this) {
            const Vector2 extent = size();
            inputs.rootRect = {-rect.pivot().x * extent.x, -rect.pivot().y * extent.y, extent.x, extent.y};
        } else {
            inputs.rootRect = rect.rect();
        }
    } else {
        inputs.placed = rect.transform().localPosition().xy();
    }
    return inputs;
}

void Canvas::GatherLayout() {
    gameObject().GetComponentsInChildren<RectTransform>(layoutScratch_, true);
    layout_.clear();
    sizedRoots_.clear();
    for (RectTransform* rt : layoutScratch_) {
        const bool isRoot = rt->IsLayoutRoot();
        if (isRoot) {
            // The first Canvas of the object sizes it, as in rect(); adding or freeing one regathers.
            if (const Canvas* sizer = rt->gameObject().GetComponent<Canvas>()) {
                sizedRoots_.push_back({sizer, layout_.size()});
            }
        }
        layout_.push_back({rt, isRoot, {}});
    }
    layoutScratch_.clear();
    gatheredHierarchyVersion_ = Transform::hierarchyVersion();
    gatheredComponentVersion_ = RectTransform::componentVersion();
    layoutGathered_ = true;
    layoutCurrent_ = false;
}

bool Canvas::LayoutInputsChanged() const {
    static_assert(sizeof(LayoutInputs) == 16 * sizeof(float), "LayoutInputs is compared as raw bytes");
    for (const LayoutEntry& entry : layout_) {
        const LayoutInputs now = InputsOf(*entry.rect, entry.isRoot);
        if (std::memcmp(&now, &entry.inputs, sizeof now) != 0) {
            return true;
        }
    }
    return false;
}

bool Canvas::RootCanvasSizesChanged() const {
    for (const SizedRoot& root : sizedRoots_) {
        const Vector2 now = root.canvas->size();
        const Rect& was = layout_[root.entry].inputs.rootRect;
        if (!RectTransform::SameBits(now, {was.width, was.height})) {
            return true;
        }
    }
    return false;
}

void Canvas::ReadPlaceInputs(PlaceInputs& out) const {
    out = PlaceInputs{};
    out.scale.referenceResolution = referenceResolution;
    out.scale.matchWidthOrHeight = matchWidthOrHeight;
    out.scale.constantScaleFactor = constantScaleFactor;
    out.scale.width = Screen::Width();
    out.scale.height = Screen::Height();
    out.scale.scaleMode = scaleMode;
    out.planeDistance = planeDistance;
    out.renderMode = renderMode;
    out.camera = worldCamera;
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera && worldCamera != nullptr) {
        out.orthographicSize = worldCamera->orthographicSize;
        out.eye = worldCamera->transform().position();
    }
    const Transform& t = transform();
    out.localRotation = t.localRotation();
    out.localPosition = t.localPosition();
    out.localScale = t.localScale();
}

bool Canvas::PassStillHolds() const {
    // The versions held since the gather, so the canvas is still the root it was when the pass ran; a
    // Transform without a parent is placed from PlaceInputs alone, and with no other root sized by a
    // Canvas the root rectangles cannot have changed either.
    if (!placeKnown_ || !layoutCurrent_ || passLayoutVersion_ != RectTransform::layoutVersion() ||
        gatheredHierarchyVersion_ != Transform::hierarchyVersion() ||
        gatheredComponentVersion_ != RectTransform::componentVersion() || transform().parent() != nullptr) {
        return false;
    }
    // Field by field, cheapest and likeliest to differ first; each compared bit for bit as in placed_.
    const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    const auto same3 = [&](Vector3 a, Vector3 b) {
        return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
    };
    const PlaceInputs& was = placed_;
    const Transform& t = transform();
    if (!same3(t.localPosition(), was.localPosition) || !same3(t.localScale(), was.localScale) ||
        !same(t.localRotation(), was.localRotation) || renderMode != was.renderMode ||
        worldCamera != was.camera || !same(planeDistance, was.planeDistance) ||
        scaleMode != was.scale.scaleMode ||
        !RectTransform::SameBits(referenceResolution, was.scale.referenceResolution) ||
        !same(matchWidthOrHeight, was.scale.matchWidthOrHeight) ||
        !same(constantScaleFactor, was.scale.constantScaleFactor) || Screen::Width() != was.scale.width ||
        Screen::Height() != was.scale.height) {
        return false;
    }
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera && worldCamera != nullptr) {
        return same(worldCamera->orthographicSize, was.orthographicSize) &&
               same3(worldCamera->transform().position(), was.eye);
    }
    return true;
}

void Canvas::UpdateLayout() {
    // Most frames change nothing the layout reads: the placement would write the values it wrote before
    // and the pass would find every rectangle where it is.
    if (PassStillHolds()) {
        return;
    }
    // A nested canvas's rectangle hangs on parents outside what it gathers, so it is never cached.
    const bool root = isRootCanvas();
    UpdateLayoutPass(root);
    placeKnown_ = false;
    if (root && layoutCurrent_ && transform().parent() == nullptr && sizedRoots_.size() == 1 &&
        sizedRoots_.front().canvas == this && sizedRoots_.front().entry == 0) {
        ReadPlaceInputs(placed_);
        placeKnown_ = true;
    }
}

void Canvas::UpdateLayoutPass(bool root) {
    if (root) {
        PlaceAsRoot();
    }
    if (!root || !layoutGathered_ || gatheredHierarchyVersion_ != Transform::hierarchyVersion() ||
        gatheredComponentVersion_ != RectTransform::componentVersion()) {
        GatherLayout();
    }
    if (layoutCurrent_) {
        // Every field write and every move of a rectangle's Transform goes through the layout version, so
        // while it holds only the sizes of the canvas roots, which follow the screen and the canvas
        // settings, need a look.
        if (passLayoutVersion_ == RectTransform::layoutVersion()) {
            if (!RootCanvasSizesChanged()) {
                return;
            }
        } else if (!LayoutInputsChanged()) {
            passLayoutVersion_ = RectTransform::layoutVersion();
            return;
        }
    }
    // Parents come before their children in this walk, so each one reads a settled parent.
    for (const LayoutEntry& entry : layout_) {
        if (!entry.isRoot) {
            const Vector2 local = entry.rect->LocalPivotPosition();
            Transform& placed = entry.rect->transform();
            placed.SetLocalPosition({local.x, local.y, placed.localPosition().z});
        }
    }
    if (!root) {
        return;
    }
    for (LayoutEntry& entry : layout_) {
        entry.inputs = InputsOf(*entry.rect, entry.isRoot);
    }
    // After the pass: its own writes of local positions are part of what was recorded.
    passLayoutVersion_ = RectTransform::layoutVersion();
    layoutCurrent_ = true;
}

std::uint64_t Canvas::NextFrameDue(std::uint64_t /*lastFrame*/) const {
    return Clock::Never;
}

void Canvas::LateUpdate() {
    if (PassStillHolds()) {
        return;
    }
    if (isRootCanvas()) {
        UpdateLayout();
    }
}

} // namespace Lumora::Engine
