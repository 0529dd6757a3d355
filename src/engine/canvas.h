#pragma once

#include "engine/component.h"
#include "engine/math.h"

#include <vector>

namespace Lumora::Engine {

class Camera;
class RectTransform;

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

    // Layout units per screen pixel's worth: screen size / scaleFactor is the root size. Always > 0.
    float scaleFactor() const;
    // The root rectangle's size in layout units.
    Vector2 size() const;
    bool isRootCanvas() const;
    RectTransform& rectTransform() const;

    // Places the root's Transform for the render mode (nothing for a nested canvas) and applies the
    // layout of every RectTransform below, active or not. Front ends call it before drawing.
    void UpdateLayout();
    // Places only the root's Transform.
    void PlaceRoot();

protected:
    // A root canvas keeps its layout current each frame.
    void LateUpdate() override;

private:
    std::vector<RectTransform*> layoutScratch_;
};

} // namespace Lumora::Engine
