/*
 * Passes the static calls on to the PointerInput of the calling thread's current runtime, looked
 * up anew each time so that no run's input is remembered here. AttachTo alone works on a runtime
 * it is given, and installs the hook that applies fed events.
 */
#include "engine/input.h"

#include "engine/runtime.h"

#include <utility>

namespace Lumora::Engine {

PointerInput& Input::Current() {
    return Runtime::Get("Input").input();
}

bool Input::GetMouseButtonDown(int button) {
    return Current().GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    return Current().GetMouseButtonUp(button);
}

bool Input::GetMouseButton(int button) {
    return Current().GetMouseButton(button);
}

Vector3 Input::mousePosition() {
    return Current().mousePosition();
}

void Input::Press(Vector2 screen, int button) {
    Current().Press(screen, button);
}

void Input::Move(Vector2 screen) {
    Current().Move(screen);
}

void Input::Release(Vector2 screen, int button) {
    Current().Release(screen, button);
}

void Input::BeginFrame() {
    Current().BeginFrame();
}

void Input::AttachTo(Runtime& runtime, std::function<void()> feed) {
    // The hook keeps this reference, so it stays tied to the given runtime whichever one is
    // current later.
    PointerInput& input = runtime.input();
    // Without a feed the hook only applies what was fed, so a frame without events needs no input step.
    const bool feeds = static_cast<bool>(feed);
    runtime.SetInputHook(
        [feed = std::move(feed), &input] {
            // Feeding comes first so that events polled now are applied in this same step.
            if (feed) {
                feed();
            }
            input.BeginFrame();
        },
        feeds ? Runtime::InputHook::Polls : Runtime::InputHook::AppliesFedEvents);
}

std::size_t Input::pendingCount() {
    return Current().pendingCount();
}

} // namespace Lumora::Engine
