#pragma once

#include <cstdint>
#include <ostream>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

class Tile;

// A tile object as it was when the handle was taken. Tile objects go back to their pools and come out
// again as other tiles, often at the same address: a handle remembers which loan it was taken from, so
// that Get() answers null once the object has been given back or lent again, instead of reaching the
// object's next use. Objects that no pool made never go stale.
//
// Two handles are equal when they name the same object on the same loan; a handle equals a plain
// pointer when Get() does. Taking a handle of a tile whose component is at hand (Tile::Handle) costs
// two loads; Get() costs a few more.
class TileHandle {
public:
    using GameObject = Engine::GameObject;

    TileHandle() = default;
    // Of the object's current loan; null stays null. Implicit, so that a tile object can be stored
    // wherever a handle is kept.
    TileHandle(GameObject* object); // NOLINT(google-explicit-constructor)

    // The object while it is still on the loan the handle was taken from, else null.
    GameObject* Get() const;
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
    friend bool operator==(const TileHandle& handle, const GameObject* object) { return handle.Get() == object; }

private:
    friend class Tile;
    TileHandle(GameObject* object, std::uint32_t generation) : object_(object), generation_(generation) {}

    GameObject* object_ = nullptr;
    // The loan of the object's pooled copy; 0 for an object no pool made.
    std::uint32_t generation_ = 0;
};

// For test messages.
std::ostream& operator<<(std::ostream& out, const TileHandle& handle);

} // namespace Lumora::Game::Common
