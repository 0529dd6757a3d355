/*
 * Works out how a picture is stretched, moved, turned, faded and lit at one moment, from a
 * trigger's name and age or from an effect's progress. Nothing is remembered between calls, so
 * equal inputs give equal looks and a skipped frame does no harm. TriggerLook sets the pop-in
 * first, and the trigger's branch then writes over the fields it needs.
 */
#include "platform/sdl/trigger_looks.h"

#include "engine/animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Lumora::Platform::Sdl {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Holds at 1 once the time is up, so a one-off look stays in its final state. The duration must
// not be zero.
float Progress(double elapsed, double duration) {
    return static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
}

// Runs from 0 to 1 but passes 1 on the way: t = 0.5 already gives about 1.09.
float EaseOutBack(float t) {
    constexpr float c = 1.70158f;
    const float u = t - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

// Keeps the bottom edge where it was while the height changes.
Look Squash(float squashY, float stretchX) {
    Look look;
    look.scale = {stretchX, squashY};
    // Scaling works from the centre, so a height of 0.84 would lift the bottom by 0.08; the offset
    // moves the picture down by as much.
    look.offset.y = -(1.0f - squashY) * 0.5f;
    return look;
}

} // namespace

Look TriggerLook(const Engine::Animator& animator, double now, const LookSettings& settings) {
    const bool calm = settings.reduceMotion;
    Look look;
    const double sinceEnabled = now - animator.enabledTime();
    if (sinceEnabled >= 0.0 && sinceEnabled < LookTimes::Spawn) {
        const float t = Progress(sinceEnabled, LookTimes::Spawn);
        // Grows from 0.4 of full size with a slight overshoot, and is fully opaque halfway
        // through. Reduced motion leaves just the fade.
        const float grow = calm ? 1.0f : 0.4f + 0.6f * EaseOutBack(t);
        look.scale = {grow, grow};
        look.alpha = std::min(1.0f, t * 2.0f);
    }
    const std::string& trigger = animator.lastTrigger();
    if (trigger.empty() || animator.lastTriggerTime() < animator.enabledTime()) {
        return look;
    }
    // A trigger time later than now counts as just set.
    const double elapsed = std::max(0.0, now - animator.lastTriggerTime());
    if (trigger == "Pressed") {
        if (calm) {
            // Held still and lit, with no beat.
            look.scale = {1.1f, 1.1f};
            look.brighten = 0.15f;
            return look;
        }
        // The beat is 0 at the start, 1 after 0.3 s and 0 again after 0.6 s, so the size swings
        // between 1.12 and 1.16.
        const float beat =
            0.5f - 0.5f * std::cos(2.0f * Pi * static_cast<float>(elapsed / LookTimes::SelectionPeriod));
        const float grow = 1.12f + 0.04f * beat;
        look.scale = {grow, grow};
        look.brighten = 0.18f + 0.1f * beat;
    } else if (trigger == "Unpressed") {
        if (calm) {
            return look;
        }
        // Starts at 1.12, the low point of the selection's pulse, and settles at 1.
        const float grow = 1.0f + 0.12f * (1.0f - Progress(elapsed, LookTimes::Release));
        look.scale = {grow, grow};
    } else if (trigger == "Kill") {
        // The swell peaks at 1.25 when t is 0.3, where both formulas below meet, and ends at size
        // 0 and alpha 0. The picture then stays invisible for as long as this trigger is the last.
        const float t = Progress(elapsed, LookTimes::Kill);
        if (calm) {
            const float shrink = 1.0f - 0.5f * t;
            look.scale = {shrink, shrink};
            look.alpha = 1.0f - t;
            return look;
        }
        // A short swell, then the candy shrinks away as its burst takes over.
        const float grow = t < 0.3f ? 1.0f + 0.25f * (t / 0.3f) : 1.25f * (1.0f - (t - 0.3f) / 0.7f);
        look.scale = {grow, grow};
        look.alpha = 1.0f - t * t;
        look.brighten = 0.5f * (1.0f - t);
    } else if (trigger == "Falling") {
        if (calm) {
            return look;
        }
        const float t = Progress(elapsed, LookTimes::Squash);
        // A damped bounce: squashed flat at first, a little stretched on the rebound.
        const float wave = std::sin(t * 2.0f * Pi) * (1.0f - t);
        // At t = 0.25 the wave is 0.75, giving height 0.88 and width 1.075; at 0.75 it is -0.25,
        // giving 1.04 and 0.975. The new Look also drops a pop-in still under way.
        return Squash(1.0f - 0.16f * wave, 1.0f + 0.1f * wave);
    } else if (trigger == "SuggestedMatch") {
        if (!settings.showHint) {
            return look;
        }
        const double period = calm ? 2.0 * LookTimes::HintPeriod : LookTimes::HintPeriod;
        const float beat = 0.5f - 0.5f * std::cos(2.0f * Pi * static_cast<float>(elapsed / period));
        const float grow = 1.0f + (calm ? 0.05f : 0.1f) * beat;
        look.scale = {grow, grow};
        look.brighten = calm ? 0.0f : 0.25f * beat;
    } else if (trigger == "Flying") {
        // The remainder is taken in double precision, so the angle stays exact however long the
        // flight lasts.
        look.rotation = static_cast<float>(std::fmod(elapsed * (calm ? 120.0 : 540.0), 360.0));
        look.scale = {1.2f, 1.2f};
    } else if (trigger == "GoalAchieved" || trigger == "Pop") {
        // Half a sine wave: up to 1.35 at mid-time and back to 1, where it stays.
        const float grow = 1.0f + (calm ? 0.1f : 0.35f) * std::sin(Pi * Progress(elapsed, LookTimes::Pop));
        look.scale = {grow, grow};
    }
    return look;
}

Look EffectLook(float progress, const LookSettings& settings) {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    Look look;
    if (settings.reduceMotion) {
        look.alpha = 0.5f * (1.0f - t);
        return look;
    }
    // Swells quickly at first and then slows, from 0.7 to 1.3; halfway it is already 1.15, with an
    // alpha of 0.75.
    const float grow = 0.7f + 0.6f * (1.0f - (1.0f - t) * (1.0f - t));
    look.scale = {grow, grow};
    look.alpha = 1.0f - t * t;
    return look;
}

} // namespace Lumora::Platform::Sdl
