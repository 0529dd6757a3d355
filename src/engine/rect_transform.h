#pragma once

#include "engine/component.h"
#include "engine/math.h"

#include <array>
#include <bit>
#include <cstdint>

namespace Lumora::Engine {

// A rectangle in its own space, whose origin is the pivot.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

// A rectangle of the screen layout, placed inside its parent's rectangle by anchors (fractions of the
// parent's size), a pivot (fraction of its own size) and offsets in layout units. The chain ends at a
// layout root: an object whose parent carries no RectTransform. A root with a Canvas is as big as the
// screen divided by the canvas's scale factor; any other root is just sizeDelta.
//
// Layout is computed from the fields on every call; ApplyLayout writes the result into the object's
// Transform so that world positions come from the ordinary transform chain.
class RectTransform : public Component {
public:
    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 value) { Write(anchorMin_, value); }
    void SetAnchorMax(Vector2 value) { Write(anchorMax_, value); }
    void SetPivot(Vector2 value) { Write(pivot_, value); }
    void SetAnchoredPosition(Vector2 value) { Write(anchoredPosition_, value); }
    void SetSizeDelta(Vector2 value) { Write(sizeDelta_, value); }

    Rect rect() const;
    RectTransform* parentRect() const;
    bool IsLayoutRoot() const { return parentRect() == nullptr; }
    // The top of the parent chain (itself when it is a root).
    RectTransform& LayoutRoot();

    // Where the pivot sits relative to the parent's pivot, in the parent's units (a root: its own
    // Transform position is kept).
    Vector2 LocalPivotPosition() const;
    // Writes LocalPivotPosition into the Transform's local x and y (z is kept), for the whole chain
    // above as well, and places a root Canvas; then answers the world position of the pivot.
    Vector3 WorldPosition();
    void ApplyLayout();
    // Bottom-left, top-left, top-right, bottom-right, in world space, after ApplyLayout of the chain.
    std::array<Vector3, 4> GetWorldCorners();

    // Changes sizeDelta so that the rectangle is `size` long along `axis` (0: x, 1: y) under the current
    // anchors. Throws std::invalid_argument for another axis.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Goes up whenever a RectTransform or a Canvas is made or freed anywhere on the calling thread (runs
    // keep to their thread). With Transform::hierarchyVersion it tells a layout cache that its list of
    // rectangles and roots still holds.
    static std::uint64_t componentVersion() { return componentVersion_; }
    // Goes up whenever one of the five fields above changes on the calling thread, or the local x or y
    // of a Transform whose object carries a RectTransform: with the two versions above, the screen and
    // the canvas settings it tells a layout cache that every rectangle's inputs are as they were.
    // A change counts bit for bit, so that NaN and the sign of zero count like any other value.
    static std::uint64_t layoutVersion() { return layoutVersion_; }

private:
    friend class Canvas;
    friend class Transform;
    static bool SameBits(Vector2 a, Vector2 b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
    }
    static void Write(Vector2& field, Vector2 value) {
        if (!SameBits(field, value)) {
            field = value;
            ++layoutVersion_;
        }
    }

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    static inline thread_local std::uint64_t componentVersion_ = 0;
    static inline thread_local std::uint64_t layoutVersion_ = 0;
};

} // namespace Lumora::Engine
