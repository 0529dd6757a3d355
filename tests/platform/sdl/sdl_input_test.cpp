/*
 * Feeds hand-built SDL events to SdlInput and checks what the engine makes of them: pointer
 * position and buttons, clicks on a real button, and the escape callback. Feed hands an event over
 * at once, and Frame then applies the queued input so that the pointer's state can be read.
 * Positions are scaled from window units to screen pixels and flipped to count from the bottom.
 */
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "platform/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Lumora::Platform::Sdl {
namespace {

// A run on a 720 x 1280 pixel screen shown in a high-DPI window of 360 x 640 units, with a button of
// 100 x 100 pixels at the top-left corner of the screen.
class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() {
        Engine::Screen::SetSize(720, 1280);
        Engine::GameObject& canvasObject = run.sceneManager().CreateScene("Test").CreateObject("Canvas");
        auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
        canvas.scaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
        Engine::GameObject& buttonObject = canvasObject.CreateChild("Button");
        auto& rect = buttonObject.AddComponent<Engine::RectTransform>();
        // Anchors and pivot all at the top-left corner make the button cover x 0 to 100 and y 1180
        // to 1280 in screen pixels, which is the first 50 x 50 units of the window.
        rect.SetAnchorMin({0.0f, 1.0f});
        rect.SetAnchorMax({0.0f, 1.0f});
        rect.SetPivot({0.0f, 1.0f});
        rect.SetSizeDelta({100.0f, 100.0f});
        buttonObject.AddComponent<Engine::Image>();
        buttonObject.AddComponent<Engine::Button>().onClick.Subscribe([this] { ++clicks; });
        run.RunFrame();
    }

    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so the fields to fill depend on the type: motion and button events
        // keep their position in different members.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = which;
        } else {
            event.button.x = x;
            event.button.y = y;
            event.button.button = button;
            event.button.which = which;
        }
        return event;
    }

    // SDL gives finger positions as fractions of the window from 0 to 1, not in window units as
    // for the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }

    void Feed(const SDL_Event& event) { input.Handle(event, run, scale); }
    // Applies what was fed, as the next frame's input step does.
    Engine::PointerInput& Frame() {
        run.input().BeginFrame();
        return run.input();
    }

    Engine::Runtime run;
    WindowScale scale{2.0f, 2.0f, 720, 1280};
    int escapes = 0;
    int clicks = 0;
    SdlInput input{[this] { ++escapes; }};
};

TEST_F(SdlInputTest, AMouseDragIsThePointerInScreenPixelsFromTheBottomLeft) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 40));
    Engine::PointerInput& pointer = Frame();
    EXPECT_TRUE(pointer.GetMouseButtonDown(0));
    // Window (100, 40) doubles to (200, 80) from the top, and 1280 - 80 = 1200 from the bottom.
    // The move to (110, 60) gives (220, 1160) the same way.
    EXPECT_EQ(pointer.mousePosition().xy(), (Engine::Vector2{200.0f, 1200.0f}));
    Feed(Mouse(SDL_MOUSEMOTION, 110, 60));
    Frame();
    EXPECT_TRUE(pointer.GetMouseButton(0));
    EXPECT_EQ(pointer.mousePosition().xy(), (Engine::Vector2{220.0f, 1160.0f}));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 110, 60));
    Frame();
    EXPECT_TRUE(pointer.GetMouseButtonUp(0));
    EXPECT_FALSE(pointer.GetMouseButton(0));
    EXPECT_EQ(clicks, 0) << "nothing was pressed off the button";
}

TEST_F(SdlInputTest, TheRightButtonIsTheSecondaryOneAndClicksNothing) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    // Press and release both arrive before one frame, and the press must still be reported. The
    // point lies on the button, where a left click would have counted.
    Feed(Mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT));
    Engine::PointerInput& pointer = Frame();
    EXPECT_TRUE(pointer.GetMouseButtonDown(1));
    EXPECT_FALSE(pointer.GetMouseButtonDown(0));
    EXPECT_EQ(clicks, 0);
}

TEST_F(SdlInputTest, AClickOnAButtonPressesIt) {
    // Window units (10, 10) are pixels (20, 20) from the top-left: inside the button.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 20, 20));
    // No frame has run since the events, so the click is delivered while the release is being
    // handled. Release at (20, 20) is pixel (40, 40), still on the button; (60, 10) below is pixel
    // x 120, past its edge at 100.
    EXPECT_EQ(clicks, 1);
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 60, 10));
    EXPECT_EQ(clicks, 1) << "released beyond the button's 50 units";
}

TEST_F(SdlInputTest, TheFirstFingerIsThePointerAndTheMouseSdlMakesOfItIsIgnored) {
    Feed(Finger(SDL_FINGERDOWN, 7, 0.05f, 0.02f));
    // SDL's own mouse copy of the touch, marked by its device id. Taken as real, it would press a
    // second time and make the tap below count as two clicks.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 18, 12, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Feed(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    Engine::PointerInput& pointer = Frame();
    EXPECT_TRUE(pointer.GetMouseButtonDown(0));
    // 0.05 * 720 = 36 across, and 0.02 of the height down from the top leaves 0.98 * 1280 up from
    // the bottom.
    EXPECT_NEAR(pointer.mousePosition().x, 36.0f, 1e-3f);
    EXPECT_NEAR(pointer.mousePosition().y, 1280.0f * 0.98f, 1e-3f);
    Feed(Finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERUP, 8, 0.5f, 0.5f));
    Frame();
    EXPECT_TRUE(pointer.GetMouseButton(0)) << "a second finger neither moves nor lifts the pointer";
    EXPECT_NEAR(pointer.mousePosition().x, 36.0f, 1e-3f);
    // The finger lifts a little away from where it landed, at about pixel (43, 38) from the
    // top-left, which is still on the button.
    Feed(Finger(SDL_FINGERUP, 7, 0.06f, 0.03f));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 18, 12, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Frame();
    EXPECT_TRUE(pointer.GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 1) << "a tap on the button presses it once";
}

TEST_F(SdlInputTest, EscapePressesOncePerKeyStroke) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Feed(key);
    // A held key sends further key-down events with repeat set; only the first stroke may count.
    // The space key after it shows that other keys do not.
    key.key.repeat = 1;
    Feed(key);
    key.key.repeat = 0;
    key.key.keysym.sym = SDLK_SPACE;
    Feed(key);
    EXPECT_EQ(escapes, 1);
}

} // namespace
} // namespace Lumora::Platform::Sdl
