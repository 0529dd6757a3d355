/*
 * Draws small scenes through SceneRenderer into the fixture's in-memory surface and probes single
 * pixels of the copy read back, with margins instead of exact colours. The fixture sets up the
 * runtime, scene and camera; a test adds sprites or canvas boxes, calls DrawFrame and reads
 * colours with PixelAt, which takes y-up coordinates. Pointer changes go through BeginFrame before
 * the frame that should show them. The trigger test at the end draws nothing: it asks TriggerLook
 * how an animator looks at chosen times.
 */
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/physics2d.h"
#include "engine/rect_transform.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/sprite.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/trigger_looks.h"
#include "sdl_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Lumora::Platform::Sdl::Testing {
namespace {

struct Rgb {
    int r, g, b;
};

// A small scene of the fixture pictures on a camera that shows 9 x 16 world units on the 720 x 1280
// target: 80 pixels a unit, the world origin at the centre.
class SceneRendererTest : public SdlTest {
protected:
    SceneRendererTest() {
        Engine::Screen::SetSize(TargetWidth, TargetHeight);
        Engine::GameObject& eye = scene.CreateObject("Main Camera");
        eye.tag = std::string(Engine::Camera::MainCameraTag);
        eye.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera = &eye.AddComponent<Engine::Camera>();
        // This is half the visible height: 2 * 8 = 16 units over 1280 pixels gives the 80 pixels a
        // unit that the probes below are worked out from.
        camera->orthographicSize = 8.0f;
        camera->backgroundColor = Engine::Color::Black();
    }

    Engine::Sprite& AddSprite(const char* name, const char* picture, Engine::Vector3 at, int order = 0) {
        Engine::GameObject& object = scene.CreateObject(name);
        object.transform().SetLocalPosition(at);
        auto& sprite = object.AddComponent<Engine::Sprite>();
        sprite.sprite = picture;
        sprite.sortingOrder = order;
        return sprite;
    }

    // An overlay canvas of the target's own pixels.
    Engine::GameObject& OverlayCanvas(int sortingOrder = 0) {
        Engine::GameObject& object = scene.CreateObject("Canvas");
        auto& canvas = object.AddComponent<Engine::Canvas>();
        canvas.scaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
        canvas.sortingOrder = sortingOrder;
        return object;
    }

    // A rectangle of `size` pixels centred `at` pixels from the target's bottom-left corner.
    Engine::GameObject& Box(Engine::GameObject& parent, const char* name, Engine::Vector2 at,
                            Engine::Vector2 size) {
        Engine::GameObject& object = parent.CreateChild(name);
        auto& rect = object.AddComponent<Engine::RectTransform>();
        // With both anchors on the parent's bottom-left corner, the position counts from that
        // corner and the size delta is the full size. At {200, 200} with size {400, 100} the box
        // covers x 0 to 400 and y 150 to 250.
        rect.SetAnchorMin({0.0f, 0.0f});
        rect.SetAnchorMax({0.0f, 0.0f});
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        return object;
    }

    SurfacePtr DrawFrame() {
        // Each call draws the scene as it stands now and returns a copy of its own, so a frame
        // kept from before a change can still be probed after it.
        drawer.Draw(runtime);
        return ReadBack();
    }

    // Target pixels are y down; world and layout are y up.
    static Rgb PixelAt(const SDL_Surface& surface, int x, int yUp) {
        // The top row is 0, so yUp 800 is row 1280 - 1 - 800 = 479. Rows are stepped by pitch,
        // which may be wider than 720 * 4 bytes, and the read-back format puts red, green and blue
        // in the first three bytes of a pixel.
        const int y = TargetHeight - 1 - yUp;
        const auto* p = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    Engine::Runtime runtime;
    // Members are initialised in this order: the scene is created from the runtime above it, and
    // all of them exist before the constructor body fills the scene. The drawer can take the
    // renderer because the base class constructor has already run.
    Engine::Scene& scene = runtime.sceneManager().CreateScene("Game");
    Engine::Camera* camera = nullptr;
    SceneRenderer drawer{renderer, FixtureArt()};
};

TEST_F(SceneRendererTest, ASpriteIsDrawnWhereTheCameraPutsItAtItsWorldSize) {
    AddSprite("blue", "Tiles/test_blue", {1.0f, 2.0f, 0.0f});
    SurfacePtr frame = DrawFrame();
    // World (1, 2) is pixel (360 + 80, 640 + 160); the square is 80 pixels a side.
    EXPECT_GT(PixelAt(*frame, 440, 800).b, 240);
    // The square reaches 40 pixels from its centre, so 38 is just inside and 42 just outside. The
    // two pixels of slack keep edge rounding out of the test.
    EXPECT_GT(PixelAt(*frame, 440 + 38, 800 + 38).b, 240);
    EXPECT_LT(PixelAt(*frame, 440 + 42, 800).b, 16);
    EXPECT_LT(PixelAt(*frame, 440, 800 - 42).b, 16);
}

TEST_F(SceneRendererTest, DrawingOrderIsTheOrderPointerPicksFindSprites) {
    struct Case {
        const char* why;
        int firstLayerOrder;
        int secondLayerOrder;
        bool firstOnTop;
    };
    // Both sprites lie on the same point and layer, so only the sorting order, or on a tie the
    // order of creation, can decide. The flag says whether the first, blue sprite should win.
    for (const Case& c : {Case{"the higher sorting order is on top, whoever was made first", 5, 1, true},
                          Case{"a lower order is below a later one", 1, 5, false},
                          Case{"on equal keys the collider made last is on top", 0, 0, false}}) {
        SCOPED_TRACE(c.why);
        Engine::Sprite& first = AddSprite("first", "Tiles/test_blue", {0.0f, 0.0f, 0.0f}, c.firstLayerOrder);
        Engine::Sprite& second =
            AddSprite("second", "Tiles/test_red", {0.0f, 0.0f, 0.0f}, c.secondLayerOrder);
        first.gameObject().AddComponent<Engine::BoxCollider2D>();
        second.gameObject().AddComponent<Engine::BoxCollider2D>();
        SurfacePtr frame = DrawFrame();
        const Rgb centre = PixelAt(*frame, 360, 640);
        const bool blueOnTop = centre.b > 200 && centre.r < 50;
        EXPECT_EQ(blueOnTop, c.firstOnTop);
        // The pick at the world origin looks at the same spot as the centre pixel above, so a
        // renderer and a picker that sorted differently would disagree here.
        const Engine::Collider2D* picked = Engine::Physics2D::OverlapPoint(scene, {0.0f, 0.0f});
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(&picked->gameObject() == &first.gameObject(), c.firstOnTop)
            << "the pick agrees with the picture";
        // The next case puts its pair on the same point, so this pair must be gone by then: a
        // leftover with order 5 would cover the next case's sprites and win its pick.
        Engine::GameObject::Destroy(&first.gameObject());
        Engine::GameObject::Destroy(&second.gameObject());
        runtime.RunFrame();
    }
}

TEST_F(SceneRendererTest, ColourOpacityAndTheHighlightLayerAreDrawn) {
    Engine::Sprite::SetSortingLayers({"Default", "Highlighted"});
    // The lower sprite has the far higher order, 100 against 0, so the expected picture only comes
    // out if the sorting layer is compared before the order.
    Engine::Sprite& below = AddSprite("below", "Tiles/test_blue", {0.0f, 0.0f, 0.0f}, 100);
    Engine::Sprite& above = AddSprite("above", "Tiles/test_blue", {0.0f, 0.0f, 0.0f}, 0);
    above.sortingLayerName = "Highlighted";
    above.color = {1.0f, 1.0f, 0.0f, 0.5f}; // blue through a yellow tint is black, half over blue
    below.color = Engine::Color::White();
    SurfacePtr frame = DrawFrame();
    const Rgb centre = PixelAt(*frame, 360, 640);
    EXPECT_NEAR(centre.b, 128, 12) << "half of a black square over a blue one";
    EXPECT_LT(centre.r, 10);
}

TEST_F(SceneRendererTest, ABarImageIsFilledFromTheLeftAndAGreyImageHasNoHue) {
    Engine::GameObject& canvas = OverlayCanvas();
    auto& bar = Box(canvas, "bar", {200.0f, 200.0f}, {400.0f, 100.0f}).AddComponent<Engine::Image>();
    bar.sprite = "wide_bar";
    bar.fillAmount = 0.25f;
    auto& grey = Box(canvas, "grey", {200.0f, 600.0f}, {100.0f, 100.0f}).AddComponent<Engine::Image>();
    grey.sprite = "Tiles/test_red";
    grey.greyscale = true;
    SurfacePtr frame = DrawFrame();
    // The bar spans x 0 to 400, and a fill of 0.25 ends at 100. The probes at 40 and 95 fall
    // inside it, the one at 110 beyond.
    EXPECT_GT(PixelAt(*frame, 40, 200).g, 240) << "the first quarter is shown";
    EXPECT_GT(PixelAt(*frame, 95, 200).g, 240);
    EXPECT_LT(PixelAt(*frame, 110, 200).g, 16) << "the rest is not";
    const Rgb middle = PixelAt(*frame, 200, 600);
    // Black also has equal channels, so the grey must first be shown to have some brightness.
    EXPECT_GT(middle.r, 40);
    EXPECT_NEAR(middle.r, middle.g, 2);
    EXPECT_NEAR(middle.g, middle.b, 2);
}

TEST_F(SceneRendererTest, ACanvasGroupFadesItsSubtreeAndAPlainImageIsItsColour) {
    Engine::GameObject& canvas = OverlayCanvas();
    Engine::GameObject& panel = Box(canvas, "panel", {360.0f, 640.0f}, {200.0f, 200.0f});
    panel.AddComponent<Engine::Image>().color = {1.0f, 0.0f, 0.0f, 1.0f};
    // The group sits on the same object as the image, so this also checks that a group fades its
    // own object and not just the children. Red 255 at alpha 0.5 over the black background is
    // about 128.
    auto& group = panel.AddComponent<Engine::CanvasGroup>();
    group.alpha = 0.5f;
    EXPECT_NEAR(PixelAt(*DrawFrame(), 360, 640).r, 128, 8);
    group.alpha = 0.0f;
    EXPECT_LT(PixelAt(*DrawFrame(), 360, 640).r, 4);
}

TEST_F(SceneRendererTest, ButtonsLookPressedUnderTheHeldPointerAndGreyWhenDisabled) {
    Engine::GameObject& canvas = OverlayCanvas();
    Engine::GameObject& object = Box(canvas, "button", {360.0f, 640.0f}, {200.0f, 200.0f});
    object.AddComponent<Engine::Image>().color = {0.0f, 1.0f, 0.0f, 1.0f};
    auto& button = object.AddComponent<Engine::Button>();
    // The darkening is checked against this measured value, so the test does not depend on the
    // exact idle colour.
    const int idle = PixelAt(*DrawFrame(), 360, 640).g;
    // 96 pixels from the centre: inside the button, outside it once pressed down to 94%.
    EXPECT_GT(PixelAt(*DrawFrame(), 360 + 96, 640).g, 200);

    runtime.input().Press({360.0f, 640.0f});
    // Applies the queued press to the input state; the frame drawn next is the one that must show
    // the button held.
    runtime.input().BeginFrame();
    SurfacePtr pressed = DrawFrame();
    EXPECT_LT(PixelAt(*pressed, 360, 640).g, idle - 20) << "darker while held";
    EXPECT_LT(PixelAt(*pressed, 360 + 96, 640).g, 10) << "and pressed in";
    // The pointer is let go before the button is disabled, so that the grey look is not mixed with
    // the pressed one.
    runtime.input().Release({360.0f, 640.0f});
    runtime.input().BeginFrame();

    button.interactable = false;
    const Rgb disabled = PixelAt(*DrawFrame(), 360, 640);
    EXPECT_NEAR(disabled.r, disabled.g, 2) << "a disabled button has no hue";
}

TEST(TriggerLookTest, EachTriggerHasItsLookAndEndsWhereItShould) {
    Engine::Runtime runtime;
    Engine::GameObject& object = runtime.sceneManager().CreateScene("Game").CreateObject("tile");
    Engine::Animator& animator = object.AddComponent<Engine::Animator>();
    runtime.RunFrames(60); // past the pop-in of a fresh picture
    // No frame runs between here and the deactivation below, so the clock stands still and each
    // trigger is set at this time. Later moments are reached by passing a larger time to
    // TriggerLook, not by running frames.
    const double now = runtime.clock().Time();
    EXPECT_FLOAT_EQ(TriggerLook(animator, now).scale.x, 1.0f) << "no trigger, no look";

    animator.SetTrigger("Pressed");
    EXPECT_GT(TriggerLook(animator, now + 1.0).scale.x, 1.05f) << "a selected tile stays raised";

    animator.SetTrigger("Kill");
    EXPECT_LT(TriggerLook(animator, now + LookTimes::Kill).alpha, 0.01f) << "gone when the burst takes over";
    EXPECT_GT(TriggerLook(animator, now + 0.05).scale.x, 1.0f);

    animator.SetTrigger("Falling");
    const Look squash = TriggerLook(animator, now + LookTimes::Squash * 0.25);
    EXPECT_LT(squash.scale.y, 1.0f);
    EXPECT_GT(squash.scale.x, 1.0f);
    // Scaling about the centre lifts the bottom edge by half the lost height, and the offset takes
    // that back: at a y scale of 0.8 the offset is -0.1, and -0.1 - 0.4 = -0.5 is where the bottom
    // was at full size.
    EXPECT_NEAR(squash.offset.y, -(1.0f - squash.scale.y) * 0.5f, 1e-6f) << "the bottom stays on the cell";
    EXPECT_FLOAT_EQ(TriggerLook(animator, now + LookTimes::Squash).scale.y, 1.0f);

    animator.SetTrigger("SuggestedMatch");
    EXPECT_GT(TriggerLook(animator, now + LookTimes::HintPeriod * 0.5).scale.x, 1.05f);
    animator.SetTrigger("Reset");
    EXPECT_FLOAT_EQ(TriggerLook(animator, now + 0.5).scale.x, 1.0f);

    animator.SetTrigger("Pressed");
    // Switching the object off and on again stands for its reuse. Pressed is set just before
    // because its look does not run out: had it survived, the scale a second later would be above
    // 1.05, as checked earlier.
    object.SetActive(false);
    runtime.RunFrame();
    object.SetActive(true);
    const double reused = runtime.clock().Time();
    EXPECT_FLOAT_EQ(TriggerLook(animator, reused + 1.0).scale.x, 1.0f)
        << "a trigger from the object's last use is not shown on its next";
    EXPECT_LT(TriggerLook(animator, reused).alpha, 0.5f) << "a picture just taken pops in";
}

} // namespace
} // namespace Lumora::Platform::Sdl::Testing
