#include "game/common/tiles/tile_handle.h"

#include "core/pooled_object.h"
#include "engine/game_object.h"
#include "game/common/tiles/tile.h"

namespace Lumora::Game::Common {

namespace {

// The pooled component of the object, found through its tile when it has one: every caller asks the
// object for its Tile, so that question is the one the object's look-up cache keeps.
const Core::PooledObject* PooledCopyOf(const Engine::GameObject& object) {
    if (const Tile* tile = object.GetComponent<Tile>()) {
        return tile->PooledCopy();
    }
    return object.GetComponent<Core::PooledObject>();
}

} // namespace

TileHandle::TileHandle(GameObject* object) : object_(object) {
    if (object == nullptr) {
        return;
    }
    if (const Core::PooledObject* pooled = PooledCopyOf(*object)) {
        generation_ = pooled->LendGeneration();
    }
}

Engine::GameObject* TileHandle::Get() const {
    if (object_ == nullptr) {
        return nullptr;
    }
    const Core::PooledObject* pooled = PooledCopyOf(*object_);
    if (pooled == nullptr) {
        return generation_ == 0 ? object_ : nullptr;
    }
    return pooled->IsLent() && pooled->LendGeneration() == generation_ ? object_ : nullptr;
}

std::ostream& operator<<(std::ostream& out, const TileHandle& handle) {
    if (const Engine::GameObject* object = handle.Get()) {
        return out << "tile '" << object->name << "'";
    }
    return out << "no tile";
}

} // namespace Lumora::Game::Common
