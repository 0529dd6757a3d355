#pragma once

#include "engine/math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumora::Engine {

// The pointer of one run (Runtime::input()); Input is its static face for the run of the calling thread.
// Front ends and the scenario runner feed events with Press/Move/Release; they take effect at the next
// frame's input step (BeginFrame), in the order fed. Down and up are true only during the frame they
// took effect in; a press and a release fed for the same frame give both, and the button ends up
// released. A release of a button not held is ignored.
class PointerInput {
public:
    static constexpr int ButtonCount = 3; // 0 primary (touch), 1 secondary, 2 middle

    // Throw std::invalid_argument for a button outside 0..ButtonCount-1.
    bool GetMouseButtonDown(int button) const { return down_[Checked(button)]; }
    bool GetMouseButtonUp(int button) const { return up_[Checked(button)]; }
    bool GetMouseButton(int button) const { return held_[Checked(button)]; }
    Vector3 mousePosition() const { return position_; }

    void Press(Vector2 screen, int button = 0);
    void Move(Vector2 screen);
    void Release(Vector2 screen, int button = 0);

    // Applies the events fed since the last call; clears last frame's down and up first.
    void BeginFrame();
    // Events fed and not yet applied.
    std::size_t pendingCount() const { return pending_.size(); }
    // Whether the next input step changes anything: events wait, or a down or up is still to clear.
    bool HasWork() const {
        for (int b = 0; b < ButtonCount; ++b) {
            if (down_[b] || up_[b]) {
                return true;
            }
        }
        return !pending_.empty();
    }

    static int Checked(int button);

private:
    enum class Kind : std::uint8_t { Press, Move, Release };
    struct Pending {
        Kind kind;
        Vector2 position;
        int button;
    };
    std::vector<Pending> pending_;
    Vector3 position_;
    bool held_[ButtonCount] = {};
    bool down_[ButtonCount] = {};
    bool up_[ButtonCount] = {};
};

} // namespace Lumora::Engine
