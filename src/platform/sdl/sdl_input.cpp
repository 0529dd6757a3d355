/*
 * Turns SDL mouse, touch and key events into the run's single pointer. Handle converts positions
 * to screen coordinates with y up and passes presses and releases through Down and Up, which feed
 * both the run's input and the click tracker. Keys drive a cursor whose queued steps AfterFrame
 * plays through the same two methods, so a key press clicks just as a mouse does.
 */
#include "platform/sdl/sdl_input.h"

#include "engine/runtime.h"

#include <SDL_touch.h>

namespace Lumora::Platform::Sdl {

namespace {

// The pointer's button for a mouse button, or -1 for one the game does not use.
int PointerButton(Uint8 button) {
    // These numbers are the button indices used with the run's input; only 0 also makes clicks.
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Touch positions come as fractions of the window.
Engine::Vector2 FingerOnScreen(const SDL_TouchFingerEvent& finger, const WindowScale& scale) {
    // Touch y grows downwards and is flipped here: a finger at 0.25 of an 800 pixel high window
    // lands at y = 600.
    return {finger.x * static_cast<float>(scale.pixelWidth),
            static_cast<float>(scale.pixelHeight) * (1.0f - finger.y)};
}

} // namespace

// The input records the press before the click tracker sees it, and Up keeps the same order for
// releases.
void SdlInput::Down(Engine::Runtime& run, Engine::Vector2 screen, int button) {
    run.input().Press(screen, button);
    if (button == 0) {
        clicks_.PointerDown(run.sceneManager(), screen);
    }
}

void SdlInput::Up(Engine::Runtime& run, Engine::Vector2 screen, int button) {
    run.input().Release(screen, button);
    if (button == 0) {
        clicks_.PointerUp(run.sceneManager(), screen);
    }
}

// Takes at most one step per call, so a queued press and its release are not both played by the
// same call.
void SdlInput::AfterFrame(Engine::Runtime& run) {
    const std::optional<PointerStep> step = cursor_.TakeStep(run);
    if (!step) {
        return;
    }
    switch (step->kind) {
    case PointerStep::Kind::Press:
        Down(run, step->screen, 0);
        break;
    case PointerStep::Kind::Move:
        run.input().Move(step->screen);
        break;
    case PointerStep::Kind::Release:
        Up(run, step->screen, 0);
        break;
    }
}

void SdlInput::DrawMarks(SDL_Renderer* renderer, int screenHeight) const {
    cursor_.Draw(renderer, PlayedGame(), screenHeight);
}

bool SdlInput::Handle(const SDL_Event& event, Engine::Runtime& run, const WindowScale& scale) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = PointerButton(event.button.button);
        // SDL can also report a touch as a mouse event. Those copies are swallowed, since the
        // finger cases already handle the touch and one tap would otherwise press twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) {
            return true;
        }
        const Engine::Vector2 screen =
            scale.ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            // A real press, by mouse or finger, puts the key-driven cursor away.
            cursor_.Hide();
            Down(run, screen, button);
        } else {
            Up(run, screen, button);
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            run.input().Move(
                scale.ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        }
        return true;
    case SDL_FINGERDOWN:
        // The first finger down owns the pointer until it lifts; other fingers are ignored, as
        // moves and lifts are matched by its id.
        if (!fingerDown_) {
            cursor_.Hide();
            fingerDown_ = true;
            finger_ = event.tfinger.fingerId;
            Down(run, FingerOnScreen(event.tfinger, scale), 0);
        }
        return true;
    case SDL_FINGERMOTION:
        if (fingerDown_ && event.tfinger.fingerId == finger_) {
            run.input().Move(FingerOnScreen(event.tfinger, scale));
        }
        return true;
    case SDL_FINGERUP:
        if (fingerDown_ && event.tfinger.fingerId == finger_) {
            fingerDown_ = false;
            Up(run, FingerOnScreen(event.tfinger, scale), 0);
        }
        return true;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE) {
            // Holding the key sends repeats, and only the first press may call the handler, which
            // can be unset.
            if (event.key.repeat == 0 && onEscape_) {
                onEscape_();
            }
        } else if (cursor_.KeyDown(event.key, PlayedGame())) {
            // A step with nothing waiting before it goes to the pointer at once.
            AfterFrame(run);
        }
        return true;
    case SDL_KEYUP:
        // A release may also queue a step, and it is played here just as for a key press.
        if (cursor_.KeyUp(event.key, PlayedGame())) {
            AfterFrame(run);
        }
        return true;
    default:
        // False tells the caller that the event was not one of the input kinds handled here.
        return false;
    }
}

} // namespace Lumora::Platform::Sdl
