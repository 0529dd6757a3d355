#pragma once

#include "engine/math.h"
#include "engine/pointer_input.h"

#include <cstddef>
#include <functional>

namespace Lumora::Engine {

class Runtime;

// Pointer input as the rules read it: the PointerInput of the calling thread's current run (see there
// for the rules of down, up and held). Each call throws std::logic_error when the thread has no current
// Runtime.
class Input {
public:
    static constexpr int ButtonCount = PointerInput::ButtonCount;

    // Throw std::invalid_argument for a button outside 0..ButtonCount-1.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vector3 mousePosition();

    static void Press(Vector2 screen, int button = 0);
    static void Move(Vector2 screen);
    static void Release(Vector2 screen, int button = 0);

    // Applies the events fed since the last call; clears last frame's down and up first.
    static void BeginFrame();
    // Makes the runtime's input step run `feed` (a front end polling its window; may be empty) and
    // then that runtime's BeginFrame. Replaces the runtime's input hook.
    static void AttachTo(Runtime& runtime, std::function<void()> feed = {});

    // Events fed and not yet applied.
    static std::size_t pendingCount();

private:
    static PointerInput& Current();
};

} // namespace Lumora::Engine
