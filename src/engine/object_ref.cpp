/*
 * Turns an object into a slot, generation and table id, and back into a pointer only while the
 * current run's table still agrees.
 */
#include "engine/object_ref.h"

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace Lumora::Engine {

ObjectRef::ObjectRef(const GameObject* object) {
    if (object != nullptr) {
        slot_ = object->refSlot_;
        generation_ = object->refTable_->Generation(slot_);
        table_ = object->refTable_->id();
    }
}

GameObject* ObjectRef::Get() const {
    if (generation_ == 0) {
        return nullptr;
    }
    Runtime* runtime = Runtime::Current();
    // Must precede Find, which indexes by slot without a bounds check.
    if (runtime == nullptr || runtime->objects().id() != table_) {
        return nullptr;
    }
    return runtime->objects().Find(slot_, generation_);
}

} // namespace Lumora::Engine
