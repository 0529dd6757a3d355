/*
 * Checks the numbers that Canvas and RectTransform work out, then the rules of CanvasGroup and
 * Button. A test hangs rects under a canvas and reads sizes and positions by direct calls that
 * need no frame; the transforms themselves are written by UpdateLayout or by running a frame. A
 * rect's size is its parent's size times the anchor span plus sizeDelta, and rect() is relative to
 * the element's own pivot, so a centred pivot puts the origin in the middle.
 */
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace Lumora::Engine::Testing {
namespace {

class UiLayoutTest : public EngineTest {
protected:
    // The size is static and would carry over from the test before. It equals the reference
    // resolution in MakeCanvas, which gives scale 1 and makes a layout unit a pixel.
    UiLayoutTest() { Screen::SetSize(1080, 1920); }

    Canvas& MakeCanvas() {
        Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
        canvas.referenceResolution = {1080, 1920};
        return canvas;
    }

    static RectTransform& Child(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                                Vector2 sizeDelta, Vector2 anchoredPosition = {},
                                Vector2 pivot = {0.5f, 0.5f}) {
        RectTransform& rt = parent.CreateChild(name).AddComponent<RectTransform>();
        rt.SetAnchorMin(anchorMin);
        rt.SetAnchorMax(anchorMax);
        rt.SetSizeDelta(sizeDelta);
        rt.SetAnchoredPosition(anchoredPosition);
        rt.SetPivot(pivot);
        return rt;
    }
};

struct ScaleCase {
    int width;
    int height;
    float match;
    float expected;
};

class CanvasScaleTest : public UiLayoutTest, public ::testing::WithParamInterface<ScaleCase> {};

// The two fits are combined as widthFit^(1 - match) * heightFit^match. The root rect is the screen
// divided by the result: 1080 x 2400 at match 1 gives 864 x 1920.
TEST_P(CanvasScaleTest, ScaleFollowsTheGeometricBlendOfWidthAndHeightFits) {
    const ScaleCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Canvas& canvas = MakeCanvas();
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5);
    const Rect root = canvas.rectTransform().rect();
    EXPECT_NEAR(root.width, static_cast<float>(c.width) / c.expected, 1e-2);
    EXPECT_NEAR(root.height, static_cast<float>(c.height) / c.expected, 1e-2);
}

// The fits of 2160 x 1920 are 2 by width and 1 by height, so matches of 2 and -1 have to land on
// those ends; unclamped, match 2 would give 2^-1 * 1 = 0.5. At 540 x 960 both fits are 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1080, 1920, 0.0f, 1.0f}, ScaleCase{540, 960, 0.5f, 0.5f},
                                           ScaleCase{1080, 2400, 0.0f, 1.0f},
                                           ScaleCase{1080, 2400, 1.0f, 1.25f},
                                           // sqrt(1 * 1.25)
                                           ScaleCase{1080, 2400, 0.5f, 1.118034f},
                                           ScaleCase{2160, 1920, 2.0f, 1.0f}, // match clamps to 1
                                           ScaleCase{2160, 1920, -1.0f, 2.0f}));

TEST_F(UiLayoutTest, ConstantPixelSizeAndBadReferencesFallBackToSaneFactors) {
    Canvas& canvas = MakeCanvas();
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.constantScaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    canvas.constantScaleFactor = 0.0f;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {0, 1920};
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
}

TEST_F(UiLayoutTest, RectSizesComeFromAnchorsAndSizeDeltaDownTheChain) {
    Canvas& canvas = MakeCanvas();
    GameObject& root = canvas.gameObject();
    // Stretches over the lower half, 40 units narrower on each side.
    RectTransform& panel = Child(root, "panel", {0, 0}, {1, 0.5f}, {-80, 0});
    RectTransform& box = Child(panel.gameObject(), "box", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    // Half of the panel's 1000 plus 10 is 510 wide, and 960 - 20 is 940 high. The pivot in the
    // lower left corner makes the rect start at (0, 0), where the centred panel starts at minus
    // half its size.
    RectTransform& bar = Child(panel.gameObject(), "bar", {0, 0}, {0.5f, 1}, {10, -20}, {}, {0, 0});

    EXPECT_EQ(panel.rect(), (Rect{-500, -480, 1000, 960}));
    EXPECT_EQ(box.rect(), (Rect{-100, -50, 200, 100}));
    EXPECT_EQ(bar.rect(), (Rect{0, 0, 510, 940}));

    EXPECT_TRUE(canvas.rectTransform().IsLayoutRoot());
    EXPECT_FALSE(box.IsLayoutRoot());
    EXPECT_EQ(box.parentRect(), &panel);
    EXPECT_EQ(&box.LayoutRoot(), &canvas.rectTransform());
}

// The holder has no RectTransform, so the anchors from 0 to 1 have nothing to stretch over and the
// size is sizeDelta alone.
TEST_F(UiLayoutTest, RootWithoutCanvasIsItsOwnSizeAndPlainParentsEndTheChain) {
    GameObject& holder = scene.CreateObject("holder");
    RectTransform& loose = holder.CreateChild("loose").AddComponent<RectTransform>();
    loose.SetSizeDelta({300, 40});
    loose.SetAnchorMin({0, 0});
    loose.SetAnchorMax({1, 1});
    EXPECT_TRUE(loose.IsLayoutRoot());
    EXPECT_EQ(loose.rect(), (Rect{-150, -20, 300, 40}));
}

// Positions are measured from the centre of the canvas. The top right anchor lies at (540, 960),
// and -60 on each axis gives (480, 900). The stretched rect's anchors span y from -960 to 0; its
// pivot is at the bottom middle of that span, and the offset of 10 gives (0, -950).
TEST_F(UiLayoutTest, PivotPositionsFollowAnchorsPivotAndOffsets) {
    Canvas& canvas = MakeCanvas();
    RectTransform& topRight = Child(canvas.gameObject(), "topRight", {1, 1}, {1, 1}, {100, 100}, {-60, -60});
    RectTransform& stretched =
        Child(canvas.gameObject(), "stretched", {0, 0}, {1, 0.5f}, {0, 0}, {0, 10}, {0.5f, 0});
    EXPECT_EQ(topRight.LocalPivotPosition(), (Vector2{480, 900}));
    EXPECT_EQ(stretched.LocalPivotPosition(), (Vector2{0, -950}));
}

TEST_F(UiLayoutTest, OverlayCanvasPutsLayoutUnitsOnScreenPixels) {
    Screen::SetSize(540, 960);
    Canvas& canvas = MakeCanvas(); // scale 0.5
    // 50 units from the lower left corner are 25 pixels, and the 100 units of size cover pixels 0
    // to 50. Corner 0 is the lower left and corner 2 the upper right.
    RectTransform& corner = Child(canvas.gameObject(), "corner", {0, 0}, {0, 0}, {100, 100}, {50, 50});
    const Vector3 world = corner.WorldPosition();
    EXPECT_NEAR(world.x, 25, 1e-4);
    EXPECT_NEAR(world.y, 25, 1e-4);
    const auto corners = corner.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-4);
    EXPECT_NEAR(corners[0].y, 0, 1e-4);
    EXPECT_NEAR(corners[2].x, 50, 1e-4);
    EXPECT_NEAR(corners[2].y, 50, 1e-4);
}

TEST_F(UiLayoutTest, CameraCanvasFillsTheViewOfItsCamera) {
    GameObject& eye = scene.CreateObject("eye");
    eye.transform().SetLocalPosition({3, 4, -10});
    Camera& camera = eye.AddComponent<Camera>();
    camera.orthographicSize = 8; // view 9 x 16 on a 1080 x 1920 screen
    Canvas& canvas = MakeCanvas();
    canvas.renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    RectTransform& top = Child(canvas.gameObject(), "top", {0, 1}, {1, 1}, {0, 240}, {0, -120});
    const Vector3 centre = top.WorldPosition();
    EXPECT_NEAR(centre.x, 3, 1e-4);
    EXPECT_NEAR(centre.y, 4 + 8 - 1, 1e-4); // 120 layout units below the top = 1 world unit
    // The camera stands at z = -10 and the canvas lies 100 in front of it, a plane distance this
    // test does not set.
    EXPECT_NEAR(centre.z, 90, 1e-4);

    camera.orthographicSize = 16; // zooming out doubles the world size of the layout
    EXPECT_NEAR(top.WorldPosition().y, 4 + 16 - 2, 1e-4);
}

TEST_F(UiLayoutTest, UpdateLayoutPlacesEveryRectIncludingInactiveOnes) {
    Canvas& canvas = MakeCanvas();
    RectTransform& hidden = Child(canvas.gameObject(), "hidden", {0, 0}, {0, 0}, {10, 10});
    RectTransform& inner = Child(hidden.gameObject(), "inner", {1, 1}, {1, 1}, {4, 4});
    hidden.gameObject().SetActive(false);
    canvas.UpdateLayout();
    // Anchor (0, 0) of the canvas is (-540, -960) from its centre, and anchor (1, 1) of the 10 x
    // 10 parent is (5, 5).
    EXPECT_EQ(hidden.transform().localPosition().xy(), (Vector2{-540, -960}));
    EXPECT_EQ(inner.transform().localPosition().xy(), (Vector2{5, 5}));
}

TEST_F(UiLayoutTest, RootCanvasKeepsItsLayoutCurrentEachFrame) {
    Canvas& canvas = MakeCanvas();
    RectTransform& moving = Child(canvas.gameObject(), "moving", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
    runtime.RunFrame();
    moving.SetAnchoredPosition({7, -3});
    runtime.RunFrame();
    EXPECT_EQ(moving.transform().localPosition().xy(), (Vector2{7, -3}));
}

TEST_F(UiLayoutTest, SetSizeWithCurrentAnchorsAdjustsSizeDelta) {
    Canvas& canvas = MakeCanvas();
    RectTransform& half = Child(canvas.gameObject(), "half", {0, 0}, {0.5f, 1}, {0, 0});
    // The anchors already give 540 x 1920, so sizeDelta has to become 60 and -1820. Axis 0 is the
    // width, axis 1 the height, and axis 2 throws.
    half.SetSizeWithCurrentAnchors(0, 600);
    half.SetSizeWithCurrentAnchors(1, 100);
    EXPECT_FLOAT_EQ(half.rect().width, 600);
    EXPECT_FLOAT_EQ(half.rect().height, 100);
    EXPECT_THROW(half.SetSizeWithCurrentAnchors(2, 1), std::invalid_argument);
}

TEST_F(UiLayoutTest, CanvasGroupsMultiplyUntilOneIgnoresItsParents) {
    GameObject& outer = scene.CreateObject("outer");
    GameObject& middle = outer.CreateChild("middle");
    GameObject& inner = middle.CreateChild("inner");
    CanvasGroup& outerGroup = outer.AddComponent<CanvasGroup>();
    CanvasGroup& middleGroup = middle.AddComponent<CanvasGroup>();
    outerGroup.alpha = 0.5f;
    middleGroup.alpha = 0.5f;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner), 0.25f);
    outerGroup.interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner));
    EXPECT_TRUE(CanvasGroup::BlocksRaycasts(inner));
    middleGroup.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner), 0.5f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(inner));
    // A disabled group loses its ignoreParentGroups too, so outer counts again. The alpha stays
    // 0.5 but now comes from outer, which is why interaction is off again.
    middleGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner), 0.5f) << "a disabled group is skipped";
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner));
}

// Each condition is restored before the next is tried, so each one alone is shown to block the
// press. The single click at the end comes from the first Press; a refused one must not reach
// onClick.
TEST_F(UiLayoutTest, ButtonClicksOnlyWhenInteractableEnabledAndActive) {
    GameObject& panel = scene.CreateObject("panel");
    Button& button = panel.CreateChild("button").AddComponent<Button>();
    int clicks = 0;
    ScopedSubscription listening(button.onClick, [&] { ++clicks; });
    EXPECT_TRUE(button.Press());

    button.interactable = false;
    EXPECT_FALSE(button.Press());
    button.interactable = true;

    button.SetEnabled(false);
    EXPECT_FALSE(button.Press());
    button.SetEnabled(true);

    panel.SetActive(false);
    EXPECT_FALSE(button.Press());
    panel.SetActive(true);

    panel.AddComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(button.Press());
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace Lumora::Engine::Testing
