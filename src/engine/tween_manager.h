#pragma once

#include "engine/easing.h"
#include "engine/math.h"
#include "engine/tween.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Lumora::Engine {

class Clock;
class GameObject;
class Transform;

// Tweens on the simulated clock, stepped once per frame by the Runtime (after the routines).
// A tween created in frame F first moves in frame F + 1; a tween of d seconds started at time t
// lands exactly on its end value, and completes, in the first frame whose time >= t + d - 1e-6.
// Tweens step in creation order. Negative durations count as 0; NaN or infinite durations throw
// std::invalid_argument.
class TweenManager {
public:
    explicit TweenManager(const Clock& clock);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Moves the world position from where it is now to `target`.
    Tween& MoveTo(Transform& transform, Vector3 target, float seconds, Ease ease = Ease::Linear);
    // Moves the world position along the cubic Bézier curve from p0 to p3 with control points p1, p2.
    Tween& MoveAlongBezier(Transform& transform, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3,
                           float seconds, Ease ease = Ease::Linear);
    // Calls onUpdate with the eased value each frame, `to` exactly on the last one.
    Tween& Value(float from, float to, float seconds, Ease ease, std::function<void(float)> onUpdate);

    // Cancelled tweens stop where they are, without their completion callback.
    void Cancel(std::int32_t id);
    void Cancel(const GameObject& target);
    void CancelAll();
    bool IsTweening(std::int32_t id) const;
    bool IsTweening(const GameObject& target) const;
    std::size_t activeCount() const;

    // Makes room for `count` tweens at once (slots and every list they pass through), so that play
    // within that many takes nothing from the heap. Ids are handed out as they would be without it.
    void Reserve(std::size_t count);
    // Tweens there is room for without growing.
    std::size_t capacity() const { return slots_.size(); }

    void Step();
    // For fast-forward: the first frame after `lastFrame` in which a tween completes, or calls its
    // update callback; Clock::Never when none is active. Moves in between are a function of the time
    // alone, so the frames that only move things may be skipped, and CatchUp then puts each moving
    // object where the last skipped step would have put it.
    std::uint64_t NextFrameDue(std::uint64_t lastFrame) const;
    // The step of the frame just skipped for the tweens that only move, none of them completing.
    void CatchUp();

private:
    Tween& Create(Tween::Kind kind, float seconds, Ease ease);
    void Apply(Tween& tween, float eased, bool done);
    // When the tween lands on its end value: the first frame whose time reaches its end.
    std::uint64_t DoneFrame(const Tween& tween) const;
    void Kill(Tween& tween);
    void Compact();

    const Clock& clock_;
    std::vector<std::unique_ptr<Tween>> slots_;
    std::vector<Tween*> free_;
    std::vector<Tween*> active_;
    std::vector<Tween*> released_;
    int stepping_ = 0;
};

// The point at `t` (0..1) of the cubic Bézier curve p0..p3.
Vector3 CubicBezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);

} // namespace Lumora::Engine
