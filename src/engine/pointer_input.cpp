#include "engine/pointer_input.h"

#include <stdexcept>
#include <string>

namespace Lumora::Engine {

int PointerInput::Checked(int button) {
    if (button < 0 || button >= ButtonCount) {
        throw std::invalid_argument("Input: mouse button " + std::to_string(button) + " is not 0 to " +
                                    std::to_string(ButtonCount - 1));
    }
    return button;
}

void PointerInput::Press(Vector2 screen, int button) {
    pending_.push_back({Kind::Press, screen, Checked(button)});
}

void PointerInput::Move(Vector2 screen) {
    pending_.push_back({Kind::Move, screen, 0});
}

void PointerInput::Release(Vector2 screen, int button) {
    pending_.push_back({Kind::Release, screen, Checked(button)});
}

void PointerInput::BeginFrame() {
    for (int b = 0; b < ButtonCount; ++b) {
        down_[b] = false;
        up_[b] = false;
    }
    for (const Pending& event : pending_) {
        position_ = Vector3(event.position);
        switch (event.kind) {
        case Kind::Press:
            // A press while held means the front end lost a release: it is still a new press.
            down_[event.button] = true;
            held_[event.button] = true;
            break;
        case Kind::Release:
            // A release without a press (pointer went down outside the window) is not a click's end.
            up_[event.button] = up_[event.button] || held_[event.button];
            held_[event.button] = false;
            break;
        case Kind::Move:
            break;
        }
    }
    pending_.clear();
}

} // namespace Lumora::Engine
