#include "engine/input.h"

#include "engine/runtime.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Lumora::Engine {

Input::State& Input::Current() {
    static State state;
    return state;
}

int Input::Checked(int button) {
    if (button < 0 || button >= ButtonCount) {
        throw std::invalid_argument("Input: mouse button " + std::to_string(button) + " is not 0 to " +
                                    std::to_string(ButtonCount - 1));
    }
    return button;
}

bool Input::GetMouseButtonDown(int button) {
    return Current().down[Checked(button)];
}

bool Input::GetMouseButtonUp(int button) {
    return Current().up[Checked(button)];
}

bool Input::GetMouseButton(int button) {
    return Current().held[Checked(button)];
}

Vector3 Input::mousePosition() {
    return Current().position;
}

void Input::Press(Vector2 screen, int button) {
    Current().pending.push_back({Kind::Press, screen, Checked(button)});
}

void Input::Move(Vector2 screen) {
    Current().pending.push_back({Kind::Move, screen, 0});
}

void Input::Release(Vector2 screen, int button) {
    Current().pending.push_back({Kind::Release, screen, Checked(button)});
}

void Input::BeginFrame() {
    State& state = Current();
    for (int b = 0; b < ButtonCount; ++b) {
        state.down[b] = false;
        state.up[b] = false;
    }
    for (const Pending& event : state.pending) {
        state.position = Vector3(event.position);
        switch (event.kind) {
        case Kind::Press:
            // A press while held means the front end lost a release: it is still a new press.
            state.down[event.button] = true;
            state.held[event.button] = true;
            break;
        case Kind::Release:
            // A release without a press (pointer went down outside the window) is not a click's end.
            state.up[event.button] = state.up[event.button] || state.held[event.button];
            state.held[event.button] = false;
            break;
        case Kind::Move:
            break;
        }
    }
    state.pending.clear();
}

void Input::AttachTo(Runtime& runtime, std::function<void()> feed) {
    runtime.SetInputHook([feed = std::move(feed)] {
        if (feed) {
            feed();
        }
        BeginFrame();
    });
}

std::size_t Input::pendingCount() {
    return Current().pending.size();
}

void Input::Reset() {
    State& state = Current();
    state.pending.clear();
    state.position = Vector3();
    for (int b = 0; b < ButtonCount; ++b) {
        state.held[b] = false;
        state.down[b] = false;
        state.up[b] = false;
    }
}

} // namespace Lumora::Engine
