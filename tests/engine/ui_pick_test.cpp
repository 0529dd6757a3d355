/*
 * Checks which button a screen point reaches and when a click presses it. Box puts an image of a
 * given size on a canvas, Layout runs a frame so that the canvas places it, and ScreenRectOf,
 * ButtonAt and ButtonClicks then work in screen pixels from the bottom left. Layout has to come
 * after the objects are built and before a point is picked, or the rects are not in place yet.
 */
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/ui_pick.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace Lumora::Engine::Testing {
namespace {

// The image is what a pointer hits, as the cover cases show; with no position given the box is
// centred in its parent.
GameObject& Box(GameObject& parent, const char* name, Vector2 size, Vector2 position = {}) {
    GameObject& object = parent.CreateChild(name);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    object.AddComponent<Image>();
    return object;
}

// A 1080 x 1920 screen with an overlay canvas (layout units are pixels) holding a button of 200 x 100
// centred at (540, 960), each press counted.
class UiPickTest : public EngineTest {
protected:
    UiPickTest() {
        Screen::SetSize(1080, 1920);
        canvas.referenceResolution = {1080, 1920};
        button.onClick.Subscribe([this] { ++presses; });
    }

    void Layout() { runtime.RunFrame(); }

    // Order matters: members are built as declared, the button needs the canvas, and the
    // constructor body uses both.
    Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
    GameObject& buttonObject = Box(canvas.gameObject(), "Button", {200, 100});
    Button& button = buttonObject.AddComponent<Button>();
    int presses = 0;
};

TEST_F(UiPickTest, ScreenRectOfAnOverlayElementIsItsPixelsFromTheBottomLeft) {
    Layout();
    const Rect rect = ScreenRectOf(*buttonObject.GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(rect.x, 440.0f);
    EXPECT_FLOAT_EQ(rect.y, 910.0f);
    EXPECT_FLOAT_EQ(rect.width, 200.0f);
    EXPECT_FLOAT_EQ(rect.height, 100.0f);
}

TEST_F(UiPickTest, ACameraCanvasIsMappedThroughItsCameraAtAnyScreenSize) {
    Screen::SetSize(720, 1280);
    GameObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.transform().SetLocalPosition({3.0f, -2.0f, -10.0f});
    canvas.renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &cameraObject.AddComponent<Camera>();
    canvas.planeDistance = 10.0f;
    Layout();
    // The canvas fills the camera's view, so the centred button is still at the screen's centre, now
    // two thirds the size.
    const Rect rect = ScreenRectOf(*buttonObject.GetComponent<RectTransform>());
    EXPECT_NEAR(rect.center().x, 360.0f, 0.01f);
    EXPECT_NEAR(rect.center().y, 640.0f, 0.01f);
    EXPECT_NEAR(rect.width, 200.0f * 720.0f / 1080.0f, 0.01f);
    EXPECT_EQ(ButtonAt(runtime.sceneManager(), {360.0f, 640.0f}), &button);
    // The button now spans x from 293 to 427, so the point that was its centre on the larger
    // screen misses it.
    EXPECT_EQ(ButtonAt(runtime.sceneManager(), {540.0f, 960.0f}), nullptr);
}

// The button covers x 440 to 640 and y 910 to 1010, so (600, 990) is still inside; the other one
// is centred 300 higher, at y 1260. The up without a down is tried on the button itself, so its
// place cannot be the reason for the refusal.
TEST_F(UiPickTest, AClickPressesOnlyWhenDownAndUpAreOnTheSameButton) {
    GameObject& other = Box(canvas.gameObject(), "Other", {200, 100}, {0, 300});
    other.AddComponent<Button>();
    Layout();
    ButtonClicks clicks;
    const SceneManager& scenes = runtime.sceneManager();

    clicks.PointerDown(scenes, {540, 960});
    EXPECT_TRUE(clicks.PointerUp(scenes, {600, 990})) << "moving within the button still clicks";
    EXPECT_EQ(presses, 1);

    clicks.PointerDown(scenes, {540, 960});
    EXPECT_FALSE(clicks.PointerUp(scenes, {540, 1260})) << "up on another button";
    clicks.PointerDown(scenes, {100, 100});
    EXPECT_FALSE(clicks.PointerUp(scenes, {540, 960})) << "down on nothing";
    EXPECT_FALSE(clicks.PointerUp(scenes, {540, 960})) << "an up without a down";
    EXPECT_EQ(presses, 1);

    button.interactable = false;
    clicks.PointerDown(scenes, {540, 960});
    EXPECT_FALSE(clicks.PointerUp(scenes, {540, 960})) << "a button that takes no presses";
    EXPECT_EQ(presses, 1);
}

// What lies over the button decides whether a click at its centre reaches it.
struct CoverCase {
    const char* what;
    void (*cover)(GameObject& canvasObject, GameObject& panel);
    bool reachesButton;
};

// The first case leaves the panel as it is and shows that it does block; without it, the cases
// that let the hit through would prove little.
const CoverCase coverCases[] = {
    {"a panel later in the hierarchy takes the hit", [](GameObject&, GameObject&) {}, false},
    {"a panel that is no raycast target lets it through",
     [](GameObject&, GameObject& panel) { panel.GetComponent<Image>()->raycastTarget = false; }, true},
    {"a panel under a group that blocks no hits lets it through",
     [](GameObject&, GameObject& panel) { panel.AddComponent<CanvasGroup>().blocksRaycasts = false; }, true},
    {"an inactive panel lets it through", [](GameObject&, GameObject& panel) { panel.SetActive(false); },
     true},
    {"a disabled image lets it through",
     [](GameObject&, GameObject& panel) { panel.GetComponent<Image>()->SetEnabled(false); }, true},
    {"a label inside the button bubbles up to it",
     [](GameObject& canvasObject, GameObject& panel) {
         // With the panel off, the label is the topmost image at the point. It has no button of
         // its own, so the search has to climb to its parent.
         panel.SetActive(false);
         Box(*canvasObject.Find("Button"), "Label", {50, 20});
     },
     true},
};

class UiCoverTest : public UiPickTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(UiCoverTest, TheTopmostHitDecides) {
    // Made after the button and as its sibling, so it lies on top, and it is large enough to cover
    // the whole screen.
    GameObject& panel = Box(canvas.gameObject(), "Panel", {1080, 1920});
    GetParam().cover(canvas.gameObject(), panel);
    Layout();
    EXPECT_EQ(ButtonAt(runtime.sceneManager(), {540, 960}) == &button, GetParam().reachesButton)
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, UiCoverTest, ::testing::ValuesIn(coverCases));

TEST_F(UiPickTest, ARootCanvasOfHigherSortingOrderIsOnTopWhateverItsPlace) {
    Canvas& front = scene.CreateObject("Front").AddComponent<Canvas>();
    front.referenceResolution = {1080, 1920};
    Box(front.gameObject(), "Shade", {1080, 1920});
    Layout();
    // With neither sortingOrder set, the canvas made later is on top. Raising the order takes
    // effect at once, without another Layout.
    EXPECT_EQ(ButtonAt(runtime.sceneManager(), {540, 960}), nullptr);
    canvas.sortingOrder = 5;
    EXPECT_EQ(ButtonAt(runtime.sceneManager(), {540, 960}), &button);
}

} // namespace
} // namespace Lumora::Engine::Testing
