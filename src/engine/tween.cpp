/*
 * Sets a tween's completion callback, id and target object, each call returning the same tween so
 * that calls can be chained.
 */
#include "engine/tween.h"

#include "engine/game_object.h"

namespace Lumora::Engine {

Tween& Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::SetId(std::int32_t id) {
    id_ = id;
    return *this;
}

Tween& Tween::SetTarget(const GameObject& target) {
    target_ = target.Ref();
    hasTarget_ = true;
    return *this;
}

} // namespace Lumora::Engine
