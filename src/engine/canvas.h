#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect_transform.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumora::Engine {

class Camera;

enum class CanvasRenderMode {
    ScreenSpaceOverlay, // world units are screen pixels, origin bottom-left
    ScreenSpaceCamera,  // the canvas fills the view of worldCamera, planeDistance in front of it
};

enum class CanvasScaleMode {
    ConstantPixelSize,   // scale factor is constantScaleFactor
    ScaleWithScreenSize, // scale factor follows referenceResolution and matchWidthOrHeight
};

// The root of a screen layout and its scaling to the screen. A Canvas makes sure its object carries a
// RectTransform. Only a root canvas (one whose RectTransform is a layout root) sizes and places the
// layout; a nested canvas lays out as an ordinary rectangle of its parent.
class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Camera* worldCamera = nullptr;
    float planeDistance = 100.0f;
    int sortingOrder = 0;

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // 0: scale by width, 1: by height, between: geometric blend of the two, as canvas scalers do.
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f;

    Canvas();
    ~Canvas() override;

    // Layout units per screen pixel's worth: screen size / scaleFactor is the root size. Always > 0.
    float scaleFactor() const;
    // The root rectangle's size in layout units.
    Vector2 size() const;
    bool isRootCanvas() const;
    RectTransform& rectTransform() const;

    // Places the root's Transform for the render mode (nothing for a nested canvas) and applies the
    // layout of every RectTransform below, active or not. Front ends call it before drawing.
    //
    // A root canvas remembers the rectangles below it and what their placement was computed from, and
    // skips the pass when none of that changed since: the hierarchy, the RectTransforms and Canvases
    // that exist, each rectangle's fields, each root's rectangle (screen size and canvas settings) and
    // the local x and y the pass left (so a position written from outside is put back as before). While
    // RectTransform::layoutVersion holds, only the sizes of the roots a Canvas sizes are compared.
    void UpdateLayout();
    // Places only the root's Transform.
    void PlaceRoot();
    // The layout only follows what other code changed, so it is never due by itself.
    std::uint64_t NextFrameDue(std::uint64_t lastFrame) const override;

protected:
    // A root canvas keeps its layout current each frame.
    void LateUpdate() override;

private:
    // Compared bit for bit, so that NaN and the sign of zero count like any other value.
    struct LayoutInputs {
        Vector2 anchorMin;
        Vector2 anchorMax;
        Vector2 pivot;
        Vector2 anchoredPosition;
        Vector2 sizeDelta;
        Vector2 placed; // local x and y of the Transform; kept at zero for a root, which the pass leaves
        Rect rootRect;  // only for a root: what its children are placed in
    };
    struct LayoutEntry {
        RectTransform* rect;
        bool isRoot;
        LayoutInputs inputs;
    };

    // What scaleFactor is worked out from, compared bit for bit, and its answer for them.
    struct ScaleInputs {
        Vector2 referenceResolution;
        float matchWidthOrHeight;
        float constantScaleFactor;
        int width;
        int height;
        CanvasScaleMode scaleMode;
    };
    float ComputeScaleFactor() const;

    // Everything the placement of a root canvas and its own size read besides the layout versions, and
    // the local values the placement left on its Transform, compared bit for bit.
    struct PlaceInputs {
        ScaleInputs scale;
        float planeDistance;
        float orthographicSize;
        Vector3 eye;
        const Camera* camera;
        CanvasRenderMode renderMode;
        float localRotation;
        Vector3 localPosition;
        Vector3 localScale;
    };
    void ReadPlaceInputs(PlaceInputs& out) const;
    // True when the last pass still holds as a whole: no version moved, the canvas is a root Transform
    // that sizes the only root rectangle it gathered, and none of its PlaceInputs changed.
    bool PassStillHolds() const;
    void UpdateLayoutPass(bool root);

    LayoutInputs InputsOf(const RectTransform& rect, bool isRoot) const;
    void PlaceAsRoot();
    void GatherLayout();
    bool LayoutInputsChanged() const;
    bool RootCanvasSizesChanged() const;

    RectTransform* rectTransform_;
    mutable ScaleInputs scaleInputs_{};
    mutable float scaleFactor_ = 0.0f; // 0 until first worked out
    std::vector<RectTransform*> layoutScratch_;
    std::vector<LayoutEntry> layout_; // parents before their children
    // The layout roots that a Canvas sizes, each with the index of its entry in layout_: their size
    // follows the screen and the canvas settings, not only fields.
    struct SizedRoot {
        const Canvas* canvas;
        std::size_t entry;
    };
    std::vector<SizedRoot> sizedRoots_;
    std::uint64_t passLayoutVersion_ = 0; // RectTransform::layoutVersion when the inputs were last known
    std::uint64_t gatheredHierarchyVersion_ = 0;
    std::uint64_t gatheredComponentVersion_ = 0;
    bool layoutGathered_ = false;
    bool layoutCurrent_ = false; // the pass has run on layout_ and its inputs were recorded after it
    bool placeKnown_ = false;    // placed_ holds what the last pass of a lone root read and left
    PlaceInputs placed_{};
};

} // namespace Lumora::Engine
