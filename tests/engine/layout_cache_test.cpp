#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace Lumora::Engine::Testing {
namespace {

// The root canvas skips its layout pass while nothing it reads has changed; every change must still show
// in the frame after it.
class LayoutCacheTest : public EngineTest {
protected:
    LayoutCacheTest() {
        Screen::SetSize(1080, 1920);
        canvas.referenceResolution = {1080, 1920};
        runtime.RunFrame();
    }

    static RectTransform& Child(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                                Vector2 sizeDelta, Vector2 anchoredPosition = {}) {
        RectTransform& rt = parent.CreateChild(name).AddComponent<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.sizeDelta = sizeDelta;
        rt.anchoredPosition = anchoredPosition;
        return rt;
    }

    static Vector2 Local(const RectTransform& rt) { return rt.transform().localPosition().xy(); }

    Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
};

TEST_F(LayoutCacheTest, ChangedFieldsOfAParentMoveItsChildrenTheNextFrame) {
    RectTransform& panel = Child(canvas.gameObject(), "panel", {0, 0}, {1, 1}, {0, 0});
    RectTransform& corner = Child(panel.gameObject(), "corner", {1, 1}, {1, 1}, {10, 10});
    runtime.RunFrame();
    EXPECT_EQ(Local(corner), (Vector2{540, 960}));

    panel.sizeDelta = {-100, -200};
    runtime.RunFrame();
    EXPECT_EQ(Local(corner), (Vector2{490, 860}));
    panel.pivot = {0, 0};
    runtime.RunFrame();
    EXPECT_EQ(Local(corner), (Vector2{980, 1720}));
    EXPECT_EQ(Local(panel), (Vector2{-540, -960}));
    corner.anchorMin = {0, 0};
    corner.anchorMax = {0, 0};
    runtime.RunFrame();
    EXPECT_EQ(Local(corner), (Vector2{0, 0}));
}

TEST_F(LayoutCacheTest, ScreenSizeAndCanvasSettingsReachTheLayoutTheNextFrame) {
    RectTransform& top = Child(canvas.gameObject(), "top", {0.5f, 1}, {0.5f, 1}, {10, 10});
    runtime.RunFrame();
    EXPECT_EQ(Local(top), (Vector2{0, 960}));

    Screen::SetSize(1080, 2400); // width fit keeps scale 1, the root grows taller
    runtime.RunFrame();
    EXPECT_EQ(Local(top), (Vector2{0, 1200}));

    canvas.matchWidthOrHeight = 1.0f; // height fit: scale 1.25, root 864 x 1920
    runtime.RunFrame();
    EXPECT_NEAR(Local(top).y, 960, 1e-3);

    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.constantScaleFactor = 2.0f;
    runtime.RunFrame();
    EXPECT_EQ(Local(top), (Vector2{0, 600}));
    canvas.rectTransform().pivot = {0, 0};
    runtime.RunFrame();
    EXPECT_EQ(Local(top), (Vector2{270, 1200}));
}

TEST_F(LayoutCacheTest, APositionWrittenFromOutsideIsPutBackTheNextFrame) {
    RectTransform& box = Child(canvas.gameObject(), "box", {0, 0}, {0, 0}, {10, 10}, {5, 6});
    runtime.RunFrame();
    box.transform().SetLocalPosition({1, 2, 7});
    runtime.RunFrame();
    EXPECT_EQ(box.transform().localPosition(), (Vector3{-535, -954, 7}));
    box.transform().SetPosition({0, 0, 7});
    runtime.RunFrame();
    EXPECT_EQ(Local(box), (Vector2{-535, -954}));
}

TEST_F(LayoutCacheTest, RectanglesMadeMovedOrFreedAfterAFrameAreLaidOutTheNextFrame) {
    RectTransform& left = Child(canvas.gameObject(), "left", {0, 0}, {0.5f, 1}, {0, 0});
    RectTransform& right = Child(canvas.gameObject(), "right", {0.5f, 0}, {1, 1}, {0, 0});
    runtime.RunFrame();

    RectTransform& late = Child(left.gameObject(), "late", {1, 0.5f}, {1, 0.5f}, {4, 4});
    runtime.RunFrame();
    EXPECT_EQ(Local(late), (Vector2{270, 0})) << "made after a frame";

    late.transform().SetParent(&right.transform(), false);
    right.sizeDelta = {-40, 0};
    runtime.RunFrame();
    EXPECT_EQ(Local(late), (Vector2{250, 0})) << "moved under another rectangle";

    // A plain object in between ends the chain: the rectangle below it is a root and keeps its position.
    GameObject& plain = right.gameObject().CreateChild("plain");
    late.transform().SetParent(&plain.transform(), false);
    late.transform().SetLocalPosition({3, 4, 0});
    runtime.RunFrame();
    EXPECT_EQ(Local(late), (Vector2{3, 4}));
    RectTransform& below = Child(late.gameObject(), "below", {0, 0}, {0, 0}, {2, 2});
    runtime.RunFrame();
    EXPECT_EQ(Local(below), (Vector2{-2, -2})) << "placed in the root's own size";

    // Giving the plain object a rectangle joins the chain again.
    RectTransform& joined = plain.AddComponent<RectTransform>();
    joined.anchorMin = {0, 0};
    joined.anchorMax = {1, 1};
    joined.sizeDelta = {0, 0};
    runtime.RunFrame();
    EXPECT_EQ(Local(late), (Vector2{250, 0}));
    EXPECT_EQ(Local(joined), (Vector2{0, 0}));

    GameObject::Destroy(&right.gameObject());
    runtime.RunFrame(); // freed at the end of this frame
    left.anchoredPosition = {20, 0};
    runtime.RunFrame();
    EXPECT_EQ(Local(left), (Vector2{-250, 0})) << "the pass still runs over what is left";
}

TEST_F(LayoutCacheTest, ACanvasAddedToANestedRootResizesItsChildrenTheNextFrame) {
    GameObject& plain = canvas.gameObject().CreateChild("plain");
    RectTransform& nestedRoot = plain.CreateChild("nestedRoot").AddComponent<RectTransform>();
    nestedRoot.sizeDelta = {100, 100};
    RectTransform& edge = Child(nestedRoot.gameObject(), "edge", {1, 1}, {1, 1}, {0, 0});
    runtime.RunFrame();
    EXPECT_EQ(Local(edge), (Vector2{50, 50}));

    Canvas& nested = nestedRoot.gameObject().AddComponent<Canvas>();
    nested.referenceResolution = {1080, 1920};
    runtime.RunFrame();
    EXPECT_EQ(Local(edge), (Vector2{540, 960}));
}

TEST_F(LayoutCacheTest, SiblingOrderChangesKeepEveryRectanglePlaced) {
    RectTransform& a = Child(canvas.gameObject(), "a", {0, 0}, {0, 0}, {10, 10}, {1, 1});
    RectTransform& b = Child(canvas.gameObject(), "b", {1, 1}, {1, 1}, {10, 10}, {-1, -1});
    runtime.RunFrame();
    b.transform().SetAsFirstSibling();
    a.anchoredPosition = {2, 2};
    b.anchoredPosition = {-2, -2};
    runtime.RunFrame();
    EXPECT_EQ(Local(a), (Vector2{-538, -958}));
    EXPECT_EQ(Local(b), (Vector2{538, 958}));
}

TEST_F(LayoutCacheTest, CameraCanvasFollowsItsCameraWhileTheLayoutIsUnchanged) {
    GameObject& eye = scene.CreateObject("eye");
    Camera& camera = eye.AddComponent<Camera>();
    camera.orthographicSize = 8;
    canvas.renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    RectTransform& top = Child(canvas.gameObject(), "top", {0, 1}, {1, 1}, {0, 240}, {0, -120});
    runtime.RunFrame();
    eye.transform().SetLocalPosition({3, 4, -10});
    runtime.RunFrame();
    EXPECT_NEAR(top.transform().position().x, 3, 1e-4);
    EXPECT_NEAR(top.transform().position().y, 4 + 8 - 1, 1e-4);
}

} // namespace
} // namespace Lumora::Engine::Testing
