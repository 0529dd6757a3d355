#pragma once

#include "engine/easing.h"
#include "engine/inline_callback.h"
#include "engine/math.h"
#include "engine/object_ref.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Lumora::Engine {

class GameObject;

// One running tween, owned by the TweenManager. The reference returned by the manager is for
// configuring the tween right away (`.OnComplete(...)`); keep its id() to refer to it later.
class Tween {
public:
    // Unique among live tweens: slot index in the low 16 bits, that slot's reuse counter (from 1)
    // shifted left by 16, so it is never 0 and a stale id does not name a newer tween.
    std::int32_t id() const { return id_; }

    // Room for the captures of a completion callback kept without allocating: a board's swap keeps
    // itself, two tile handles and the callback to run after the swap.
    static constexpr std::size_t CallbackCapacity = 96;
    using Callback = InlineCallback<CallbackCapacity>;

    // Called once, in the frame the tween lands on its end value; not called when cancelled or
    // dropped. It may start and cancel tweens, this one included.
    Tween& OnComplete(Callback callback);
    // Replaces the id, so several tweens can be cancelled together. Choose values below 65536, which
    // generated ids never take.
    Tween& SetId(std::int32_t id);
    // Ties a value tween to an object: Cancel(object) reaches it, and it is dropped when the object is
    // destroyed. Move tweens are tied to their transform's object already.
    Tween& SetTarget(const GameObject& target);

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

private:
    friend class TweenManager;
    Tween() = default;

    enum class Kind : std::uint8_t { Move, Bezier, Value };

    std::function<void(float)> onUpdate_;
    Callback onComplete_;
    Vector3 points_[4];
    ObjectRef target_;
    double startTime_ = 0.0;
    double duration_ = 0.0;
    std::uint64_t createdFrame_ = 0;
    std::uint64_t doneFrame_ = 0; // fixed at creation: when it lands on its end value
    float from_ = 0.0f;
    float to_ = 0.0f;
    std::int32_t id_ = 0;
    std::uint16_t slot_ = 0;
    std::uint16_t reuse_ = 0;
    Kind kind_ = Kind::Value;
    Ease ease_ = Ease::Linear;
    bool hasTarget_ = false;
    bool alive_ = false;
};

} // namespace Lumora::Engine
