#pragma once

#include "engine/game_object.h"

#include <cstdint>
#include <ostream>

namespace Lumora::Game::Common {

class Tile;

// A tile object as it was when the handle was taken. Tile objects go back to their pools and come out
// again as other tiles, often at the same address: a handle remembers which loan it was taken from, so
// that Get() answers null once the object has been given back or lent again, instead of reaching the
// object's next use. Objects that no pool made never go stale. The loan is the object's reuse
// generation, which its pool moves on at every lend and give-back, so taking a handle and asking it
// are each two loads.
//
// Two handles are equal when they name the same object on the same loan; a handle equals a plain
// pointer when Get() does.
class TileHandle {
public:
    using GameObject = Engine::GameObject;

    TileHandle() = default;
    // Of the object's current loan; null stays null. Implicit, so that a tile object can be stored
    // wherever a handle is kept.
    TileHandle(GameObject* object) // NOLINT(google-explicit-constructor)
        : object_(object), generation_(object != nullptr ? object->reuseGeneration() : 0) {}
    // Of the loan whose reuse generation was read from the object earlier, as if taken then.
    static TileHandle OfLoan(GameObject* object, std::uint32_t generation) {
        TileHandle handle;
        handle.object_ = object;
        handle.generation_ = object != nullptr ? generation : 0;
        return handle;
    }

    // The object while it is still on the loan the handle was taken from, else null.
    GameObject* Get() const {
        return object_ != nullptr && object_->reuseGeneration() == generation_ ? object_ : nullptr;
    }
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The object the handle was taken of, whether or not it is still on that loan: only for comparing
    // with records made during the same loan (a match found while the tile stood on the board).
    const GameObject* TakenOf() const { return object_; }
    // Forgets the object.
    void Reset() { *this = TileHandle(); }

    friend bool operator==(const TileHandle& a, const TileHandle& b) {
        return a.object_ == b.object_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const TileHandle& handle, const GameObject* object) {
        return handle.Get() == object;
    }

private:
    GameObject* object_ = nullptr;
    std::uint32_t generation_ = 0;
};

// For test messages.
std::ostream& operator<<(std::ostream& out, const TileHandle& handle);

} // namespace Lumora::Game::Common
