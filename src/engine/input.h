#pragma once

#include "engine/math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Lumora::Engine {

class Runtime;

// Pointer input as the rules read it: buttons held, pressed or released this frame, and the pointer
// position in screen pixels (origin bottom-left). Front ends and the scenario runner feed events with
// Press/Move/Release; they take effect at the next frame's input step (BeginFrame), in the order fed.
// Down and up are true only during the frame they took effect in; a press and a release fed for the
// same frame give both, and the button ends up released. A release of a button not held is ignored.
// Main thread only.
class Input {
public:
    static constexpr int ButtonCount = 3; // 0 primary (touch), 1 secondary, 2 middle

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
    // then BeginFrame. Replaces the runtime's input hook.
    static void AttachTo(Runtime& runtime, std::function<void()> feed = {});

    // Events fed and not yet applied.
    static std::size_t pendingCount();
    static void Reset();

private:
    enum class Kind : std::uint8_t { Press, Move, Release };
    struct Pending {
        Kind kind;
        Vector2 position;
        int button;
    };
    struct State {
        std::vector<Pending> pending;
        Vector3 position;
        bool held[ButtonCount] = {};
        bool down[ButtonCount] = {};
        bool up[ButtonCount] = {};
    };
    static State& Current();
    static int Checked(int button);
};

} // namespace Lumora::Engine
