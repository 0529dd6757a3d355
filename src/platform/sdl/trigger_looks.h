#pragma once

#include "engine/math.h"

namespace Lumora::Engine {
class Animator;
}

namespace Lumora::Platform::Sdl {

// How an animation changes a picture for one frame, on top of what its transform and colour say.
// Presentation only: the rules never see it, and picks go by the transform alone.
struct Look {
    Engine::Vector2 scale{1.0f, 1.0f};
    // In units of the picture's own size, so that a squash can keep its bottom on the cell.
    Engine::Vector2 offset;
    float rotation = 0.0f; // degrees, counter-clockwise
    float alpha = 1.0f;
    float brighten = 0.0f; // 0..1 towards white
};

// Seconds each one-off look lasts.
struct LookTimes {
    static constexpr double Spawn = 0.18;
    static constexpr double Kill = 0.3;
    static constexpr double Squash = 0.28;
    static constexpr double Release = 0.12;
    static constexpr double Pop = 0.35;
    static constexpr double HintPeriod = 0.9;
    static constexpr double SelectionPeriod = 0.6;
};

// The player's comfort switches as the looks follow them. Reduced motion keeps every look's timing and
// shows it calmer: no brightening flashes, no squash or pop-in overshoot, a slower and smaller hint
// pulse, slower spins; with the hint off the "SuggestedMatch" pulse is not shown at all.
struct LookSettings {
    bool reduceMotion = false;
    bool showHint = true;
};

// The look of an animator's last trigger `now` (simulated seconds): "Pressed" (selected), "Unpressed",
// "Kill" (exploding), "Falling" (set on landing: a squash), "SuggestedMatch" (the hint's pulse) until
// "Reset", "Flying" (a booster on its way), "GoalAchieved" and "Pop" (interface pops); and the pop-in
// of a picture for a moment after it was enabled. A trigger set before the animator's last enabling
// belongs to an earlier use of a pooled object and is ignored.
Look TriggerLook(const Engine::Animator& animator, double now, const LookSettings& settings = {});

// An effect picture's look at `progress` (0..1) of its life: it swells and fades; with reduced motion it
// only fades, at half the opacity (the line effects cross the whole board).
Look EffectLook(float progress, const LookSettings& settings = {});

} // namespace Lumora::Platform::Sdl
