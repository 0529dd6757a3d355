#include "engine/tween_manager.h"

#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Lumora::Engine {

namespace {

// The margin that keeps float durations from missing the frame they were meant for.
constexpr double Tolerance = 1e-6;
// Slot indices fill the low 16 bits of an id and reuse counters the next 15.
constexpr std::size_t MaxSlots = 1u << 16;
constexpr std::uint16_t MaxReuse = 0x7FFF;

} // namespace

Vector3 CubicBezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1.0f - t;
    const float a = u * u * u;
    const float b = 3.0f * u * u * t;
    const float c = 3.0f * u * t * t;
    const float d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y,
            a * p0.z + b * p1.z + c * p2.z + d * p3.z};
}

TweenManager::TweenManager(const Clock& clock) : clock_(clock) {}

TweenManager::~TweenManager() = default;

void TweenManager::Reserve(std::size_t count) {
    count = std::min(count, MaxSlots);
    if (count <= slots_.size()) {
        return;
    }
    slots_.reserve(count);
    free_.reserve(count);
    active_.reserve(count);
    released_.reserve(count);
    // The new slots go under the free ones, lowest last: taken from the back, the released ones come
    // first and then the lowest new slot, just as a slot made when none is free.
    const std::size_t first = slots_.size();
    for (std::size_t slot = first; slot < count; ++slot) {
        slots_.push_back(std::unique_ptr<Tween>(new Tween()));
        slots_.back()->slot_ = static_cast<std::uint16_t>(slot);
    }
    free_.insert(free_.begin(), slots_.size() - first, nullptr);
    for (std::size_t i = 0; i < count - first; ++i) {
        free_[i] = slots_[count - 1 - i].get();
    }
}

Tween& TweenManager::Create(Tween::Kind kind, float seconds, Ease ease) {
    if (!std::isfinite(seconds)) {
        throw std::invalid_argument(fmt::format("a tween cannot last {} seconds", seconds));
    }
    Tween* tween = nullptr;
    if (!free_.empty()) {
        tween = free_.back();
        free_.pop_back();
    } else {
        if (slots_.size() >= MaxSlots) {
            throw std::length_error(fmt::format("more than {} tweens at once", MaxSlots));
        }
        slots_.push_back(std::unique_ptr<Tween>(new Tween()));
        tween = slots_.back().get();
        tween->slot_ = static_cast<std::uint16_t>(slots_.size() - 1);
    }
    tween->reuse_ = tween->reuse_ >= MaxReuse ? 1 : static_cast<std::uint16_t>(tween->reuse_ + 1);
    tween->id_ = static_cast<std::int32_t>(tween->slot_ | (static_cast<std::uint32_t>(tween->reuse_) << 16));
    tween->kind_ = kind;
    tween->ease_ = ease;
    tween->startTime_ = clock_.Time();
    tween->duration_ = seconds < 0.0f ? 0.0 : static_cast<double>(seconds);
    tween->createdFrame_ = clock_.Frame();
    // Its start, duration and creation frame never change, so neither does the frame it lands in, which
    // fast-forward asks for again and again.
    tween->doneFrame_ = std::max(Clock::FirstFrameAtOrAfter(tween->startTime_ + tween->duration_ - Tolerance),
                                 tween->createdFrame_ + 1);
    tween->target_ = {};
    tween->hasTarget_ = false;
    tween->onUpdate_ = nullptr;
    tween->onComplete_ = nullptr;
    tween->alive_ = true;
    active_.push_back(tween);
    return *tween;
}

Tween& TweenManager::MoveTo(Transform& transform, Vector3 target, float seconds, Ease ease) {
    Tween& tween = Create(Tween::Kind::Move, seconds, ease);
    tween.points_[0] = transform.position();
    tween.points_[1] = target;
    tween.SetTarget(transform.gameObject());
    return tween;
}

Tween& TweenManager::MoveAlongBezier(Transform& transform, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3,
                                     float seconds, Ease ease) {
    Tween& tween = Create(Tween::Kind::Bezier, seconds, ease);
    tween.points_[0] = p0;
    tween.points_[1] = p1;
    tween.points_[2] = p2;
    tween.points_[3] = p3;
    tween.SetTarget(transform.gameObject());
    return tween;
}

Tween& TweenManager::Value(float from, float to, float seconds, Ease ease,
                           std::function<void(float)> onUpdate) {
    if (!onUpdate) {
        throw std::invalid_argument("a value tween needs an update callback");
    }
    Tween& tween = Create(Tween::Kind::Value, seconds, ease);
    tween.from_ = from;
    tween.to_ = to;
    tween.onUpdate_ = std::move(onUpdate);
    return tween;
}

void TweenManager::Kill(Tween& tween) {
    tween.alive_ = false;
    released_.push_back(&tween);
}

void TweenManager::Cancel(std::int32_t id) {
    for (Tween* tween : active_) {
        if (tween->alive_ && tween->id_ == id) {
            Kill(*tween);
        }
    }
    Compact();
}

void TweenManager::Cancel(const GameObject& target) {
    for (Tween* tween : active_) {
        if (tween->alive_ && tween->hasTarget_ && tween->target_.Get() == &target) {
            Kill(*tween);
        }
    }
    Compact();
}

void TweenManager::CancelAll() {
    for (Tween* tween : active_) {
        if (tween->alive_) {
            Kill(*tween);
        }
    }
    Compact();
}

bool TweenManager::IsTweening(std::int32_t id) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&](const Tween* tween) { return tween->alive_ && tween->id_ == id; });
}

bool TweenManager::IsTweening(const GameObject& target) const {
    return std::any_of(active_.begin(), active_.end(), [&](const Tween* tween) {
        return tween->alive_ && tween->hasTarget_ && tween->target_.Get() == &target;
    });
}

std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(active_.begin(), active_.end(), [](const Tween* tween) { return tween->alive_; }));
}

void TweenManager::Apply(Tween& tween, float eased, bool done) {
    switch (tween.kind_) {
    case Tween::Kind::Move:
        tween.target_.Get()->transform().SetPosition(
            done ? tween.points_[1] : Vector3::Lerp(tween.points_[0], tween.points_[1], eased));
        break;
    case Tween::Kind::Bezier:
        tween.target_.Get()->transform().SetPosition(
            done
                ? tween.points_[3]
                : CubicBezier(tween.points_[0], tween.points_[1], tween.points_[2], tween.points_[3], eased));
        break;
    case Tween::Kind::Value:
        tween.onUpdate_(done ? tween.to_ : tween.from_ + (tween.to_ - tween.from_) * eased);
        break;
    }
}

void TweenManager::Step() {
    const std::uint64_t frame = clock_.Frame();
    const double time = clock_.Time();
    ++stepping_;
    struct Guard {
        TweenManager& manager;
        ~Guard() {
            --manager.stepping_;
            manager.Compact();
        }
    } guard{*this};
    // Tweens created during the step are appended and skipped: they start moving next frame.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        Tween& tween = *active_[i];
        if (!tween.alive_ || tween.createdFrame_ >= frame) {
            continue;
        }
        if (tween.hasTarget_ && !tween.target_) {
            Kill(tween); // its object is gone: dropped without completion
            continue;
        }
        const bool done = time >= tween.startTime_ + tween.duration_ - Tolerance;
        const float progress =
            done ? 1.0f
                 : static_cast<float>(std::clamp((time - tween.startTime_) / tween.duration_, 0.0, 1.0));
        Apply(tween, done ? 1.0f : Evaluate(tween.ease_, progress), done);
        if (!tween.alive_ || !done) {
            continue; // cancelled by its own update, or still under way
        }
        Kill(tween);
        // Moved out first: the callback may start tweens that reuse nothing until the step ends,
        // and may cancel anything, this tween included.
        Tween::Callback completed = std::move(tween.onComplete_);
        tween.onComplete_ = nullptr;
        if (completed) {
            completed();
        }
    }
}

std::uint64_t TweenManager::DoneFrame(const Tween& tween) const {
    return tween.doneFrame_;
}

std::uint64_t TweenManager::NextFrameDue(std::uint64_t lastFrame) const {
    std::uint64_t due = Clock::Never;
    for (const Tween* tween : active_) {
        if (!tween->alive_) {
            continue;
        }
        if (tween->kind_ == Tween::Kind::Value || (tween->hasTarget_ && !tween->target_)) {
            // A callback each frame, or a drop to make in the next step.
            return lastFrame + 1;
        }
        due = std::min(due, std::max(DoneFrame(*tween), lastFrame + 1));
    }
    return due;
}

void TweenManager::CatchUp() {
    const std::uint64_t frame = clock_.Frame();
    const double time = clock_.Time();
    for (Tween* tween : active_) {
        if (!tween->alive_ || tween->createdFrame_ >= frame || tween->kind_ == Tween::Kind::Value ||
            !tween->target_ || DoneFrame(*tween) <= frame) {
            continue;
        }
        // The very computation of Step for a tween under way.
        const auto progress =
            static_cast<float>(std::clamp((time - tween->startTime_) / tween->duration_, 0.0, 1.0));
        Apply(*tween, Evaluate(tween->ease_, progress), false);
    }
}

void TweenManager::Compact() {
    if (stepping_ > 0 || released_.empty()) {
        return;
    }
    // Releasing callbacks runs destructors that may cancel more tweens: those join the batch and
    // leave the active list before any slot is handed out again.
    ++stepping_;
    std::size_t cleared = 0;
    while (cleared < released_.size()) {
        std::erase_if(active_, [](const Tween* tween) { return !tween->alive_; });
        for (const std::size_t end = released_.size(); cleared < end; ++cleared) {
            Tween& tween = *released_[cleared];
            tween.target_ = {};
            tween.onUpdate_ = nullptr;
            tween.onComplete_ = nullptr;
        }
    }
    free_.insert(free_.end(), released_.begin(), released_.end());
    released_.clear();
    --stepping_;
}

} // namespace Lumora::Engine
