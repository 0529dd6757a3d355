/*
 * Works out which button lies under a screen point and turns a pointer's down and up into a button
 * press. ButtonAt walks the enabled root canvases from lowest to highest, measures each eligible
 * image with ScreenRectOf and keeps the last one hit, whose nearest button is the answer.
 * ButtonClicks remembers the object found on pointer down and compares it with a second lookup on
 * pointer up, so the two calls belong in that order.
 */
#include "engine/ui_pick.h"

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

#include <algorithm>
#include <vector>

namespace Lumora::Engine {

namespace {

// All four edges count as inside, so a point on the border shared by two rectangles hits both.
bool Contains(const Rect& rect, Vector2 point) {
    return point.x >= rect.xMin() && point.x <= rect.xMax() && point.y >= rect.yMin() &&
           point.y <= rect.yMax();
}

struct RootCanvas {
    Canvas* canvas;
    std::size_t order; // scene and root order, the tie-breaker of equal sorting orders
};

std::vector<RootCanvas> RootCanvases(const SceneManager& scenes) {
    std::vector<RootCanvas> roots;
    for (std::size_t s = 0; s < scenes.sceneCount(); ++s) {
        const Scene& scene = scenes.GetSceneAt(s);
        for (std::size_t r = 0; r < scene.rootCount(); ++r) {
            GameObject& root = scene.GetRoot(r);
            Canvas* canvas = root.GetComponent<Canvas>();
            if (canvas != nullptr && canvas->enabled() && root.activeInHierarchy() && !root.IsDestroyed()) {
                roots.push_back({canvas, roots.size()});
            }
        }
    }
    // Ascending order puts the topmost canvas last, as ButtonAt needs. The sort has to be stable:
    // the comparison looks at the sorting order alone, so equal canvases keep the scene and root
    // order they were collected in.
    std::stable_sort(roots.begin(), roots.end(), [](const RootCanvas& a, const RootCanvas& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    return roots;
}

} // namespace

Rect ScreenRectOf(RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    const Canvas* canvas = rect.LayoutRoot().gameObject().GetComponent<Canvas>();
    const Camera* camera = canvas != nullptr && canvas->renderMode == CanvasRenderMode::ScreenSpaceCamera
                               ? canvas->worldCamera
                               : nullptr;
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector3 screen = camera != nullptr ? camera->WorldToScreenPoint(corners[i]) : corners[i];
        // The first corner seeds the bounds; starting from the zeros could stretch the rectangle
        // to the screen's origin. Taking the extremes of the corners gives a rotated element its
        // upright bounding box.
        xMin = i == 0 ? screen.x : std::min(xMin, screen.x);
        yMin = i == 0 ? screen.y : std::min(yMin, screen.y);
        xMax = i == 0 ? screen.x : std::max(xMax, screen.x);
        yMax = i == 0 ? screen.y : std::max(yMax, screen.y);
    }
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

Button* ButtonAt(const SceneManager& scenes, Vector2 screen) {
    Image* top = nullptr;
    std::vector<Image*> images;
    for (const RootCanvas& root : RootCanvases(scenes)) {
        images.clear();
        root.canvas->gameObject().GetComponentsInChildren<Image>(images);
        for (Image* image : images) {
            const GameObject& object = image->gameObject();
            RectTransform* rect = object.GetComponent<RectTransform>();
            if (!image->enabled() || !image->raycastTarget || rect == nullptr || object.IsDestroyed() ||
                !CanvasGroup::BlocksRaycasts(object)) {
                continue;
            }
            if (Contains(ScreenRectOf(*rect), screen)) {
                // No early exit: a later image lies over an earlier one, so the last hit wins.
                top = image;
            }
        }
    }
    return top != nullptr ? top->gameObject().GetComponentInParent<Button>() : nullptr;
}

void ButtonClicks::PointerDown(const SceneManager& scenes, Vector2 screen) {
    const Button* button = ButtonAt(scenes, screen);
    pressed_ = button != nullptr ? button->gameObject().Ref() : ObjectRef();
}

bool ButtonClicks::PointerUp(const SceneManager& scenes, Vector2 screen) {
    const GameObject* pressed = pressed_.Get();
    // Forgotten on each release, hit or miss, so one press can't serve two releases.
    pressed_ = ObjectRef();
    Button* button = ButtonAt(scenes, screen);
    if (pressed == nullptr || button == nullptr || &button->gameObject() != pressed) {
        return false;
    }
    return button->Press();
}

} // namespace Lumora::Engine
