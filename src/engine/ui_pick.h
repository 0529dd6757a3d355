#pragma once

#include "engine/math.h"
#include "engine/object_ref.h"
#include "engine/rect_transform.h"

namespace Lumora::Engine {

class Button;
class SceneManager;

// The rectangle a layout element covers on the screen, in pixels with the origin at the bottom-left
// (the pointer's and the camera's screen space), as its root canvas places it: overlay canvases are in
// pixels already, camera canvases go through their camera. Uses the layout as the last frame left it.
Rect ScreenRectOf(RectTransform& rect);

// The button a click at `screen` reaches: the topmost image that takes pointer hits there (raycast
// target, enabled, active, under canvas groups that block hits), its own button or the nearest one
// above it. Root canvases stack by sorting order, then by scene and root order; inside one, what comes
// after in the hierarchy is on top, as it is drawn. Null when the topmost hit has no button or nothing is
// hit, so a popup's panel keeps a click from the buttons behind it.
Button* ButtonAt(const SceneManager& scenes, Vector2 screen);

// Clicks on the layout's buttons as a pointer makes them: a button is pressed when the pointer goes down
// and comes up on it; moving off it in between, or up on another, presses nothing.
class ButtonClicks {
public:
    void PointerDown(const SceneManager& scenes, Vector2 screen);
    // Answers whether a button took the press.
    bool PointerUp(const SceneManager& scenes, Vector2 screen);

private:
    ObjectRef pressed_;
};

} // namespace Lumora::Engine
