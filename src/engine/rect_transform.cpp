/*
 * Computes layout rectangles by walking up the chain of parent rectangles, and writes the
 * resulting positions into the Transforms. rect() and LocalPivotPosition() only read the fields,
 * while ApplyLayout stores positions from the root downwards. World positions and corners are
 * right only after that store, so WorldPosition and GetWorldCorners call it first.
 */
#include "engine/rect_transform.h"

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/transform.h"

#include <stdexcept>
#include <string>

namespace Lumora::Engine {

RectTransform::RectTransform() {
    ++componentVersion_;
    // The layout reads this object's local position from now on.
    transform().carriesRect_ = true;
}

RectTransform::~RectTransform() {
    ++componentVersion_;
}

// Looks at the direct parent only: an object between two rectangles that has no RectTransform ends
// the chain, and the lower rectangle becomes a root.
RectTransform* RectTransform::parentRect() const {
    const GameObject* parent = gameObject().parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

RectTransform& RectTransform::LayoutRoot() {
    RectTransform* at = this;
    while (RectTransform* up = at->parentRect()) {
        at = up;
    }
    return *at;
}

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta_;
    if (const RectTransform* parent = parentRect()) {
        const Rect outer = parent->rect();
        size.x += outer.width * (anchorMax_.x - anchorMin_.x);
        size.y += outer.height * (anchorMax_.y - anchorMin_.y);
    } else if (const Canvas* canvas = gameObject().GetComponent<Canvas>()) {
        // A root Canvas replaces sizeDelta altogether. A Canvas below another rectangle does not
        // get here.
        size = canvas->size();
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::LocalPivotPosition() const {
    const RectTransform* parent = parentRect();
    if (parent == nullptr) {
        return transform().localPosition().xy();
    }
    const Rect outer = parent->rect();
    // The pivot picks a point between the anchors: with anchors 0 and 0.5 and pivot 0.5, ax is
    // 0.25. In a parent 800 wide whose x is -400, an offset of 10 then gives -400 + 200 + 10 =
    // -190.
    const float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    const float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {outer.x + outer.width * ax + anchoredPosition_.x,
            outer.y + outer.height * ay + anchoredPosition_.y};
}

void RectTransform::ApplyLayout() {
    if (RectTransform* parent = parentRect()) {
        parent->ApplyLayout();
        const Vector2 local = LocalPivotPosition();
        transform().SetLocalPosition({local.x, local.y, transform().localPosition().z});
    } else if (Canvas* canvas = gameObject().GetComponent<Canvas>()) {
        canvas->PlaceRoot();
    }
}

Vector3 RectTransform::WorldPosition() {
    ApplyLayout();
    return transform().position();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    ApplyLayout();
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0.0f}), t.TransformPoint({r.xMin(), r.yMax(), 0.0f}),
            t.TransformPoint({r.xMax(), r.yMax(), 0.0f}), t.TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

// Solves rect() for sizeDelta: a size of 780 in a parent 800 wide with anchors 0 to 1 stores -20.
// Without a parent rectangle the outer size is 0, so the size is stored unchanged.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) {
        throw std::invalid_argument("RectTransform::SetSizeWithCurrentAnchors: axis " + std::to_string(axis) +
                                    " is not 0 (x) or 1 (y)");
    }
    const RectTransform* parent = parentRect();
    const Rect outer = parent != nullptr ? parent->rect() : Rect{};
    Vector2 value = sizeDelta_;
    if (axis == 0) {
        value.x = size - outer.width * (anchorMax_.x - anchorMin_.x);
    } else {
        value.y = size - outer.height * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(value);
}

} // namespace Lumora::Engine
