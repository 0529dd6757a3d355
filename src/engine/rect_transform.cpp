#include "engine/rect_transform.h"

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/transform.h"

#include <stdexcept>
#include <string>

namespace Lumora::Engine {

RectTransform::RectTransform() {
    ++componentVersion_;
}

RectTransform::~RectTransform() {
    ++componentVersion_;
}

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
    Vector2 size = sizeDelta;
    if (const RectTransform* parent = parentRect()) {
        const Rect outer = parent->rect();
        size.x += outer.width * (anchorMax.x - anchorMin.x);
        size.y += outer.height * (anchorMax.y - anchorMin.y);
    } else if (const Canvas* canvas = gameObject().GetComponent<Canvas>()) {
        size = canvas->size();
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::LocalPivotPosition() const {
    const RectTransform* parent = parentRect();
    if (parent == nullptr) {
        return transform().localPosition().xy();
    }
    const Rect outer = parent->rect();
    const float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    const float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {outer.x + outer.width * ax + anchoredPosition.x,
            outer.y + outer.height * ay + anchoredPosition.y};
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

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) {
        throw std::invalid_argument("RectTransform::SetSizeWithCurrentAnchors: axis " + std::to_string(axis) +
                                    " is not 0 (x) or 1 (y)");
    }
    const RectTransform* parent = parentRect();
    const Rect outer = parent != nullptr ? parent->rect() : Rect{};
    if (axis == 0) {
        sizeDelta.x = size - outer.width * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - outer.height * (anchorMax.y - anchorMin.y);
    }
}

} // namespace Lumora::Engine
