#pragma once

#include <stdexcept>
#include <string>

namespace Lumora::Game::Scenes {

// Why a game cannot be saved now.
enum class SnapshotRefusal {
    // The board is moving: a swap, a fall, a delayed explosion, a booster, a regeneration or the award.
    NotAtRest,
    // A popup is open, opening or closing, or an end-of-game popup is about to open.
    PopupOpen,
    // The game is won or lost, or has handed back.
    GameOver,
    // Play has not begun (the goals or how-to-play popup, boosters still to land).
    NotStarted,
    // A power-up is armed and waits for its tap.
    PowerUpArmed,
};

// A snapshot asked for at a moment that cannot be saved; what() says why in words.
class SnapshotRefused : public std::runtime_error {
public:
    SnapshotRefused(SnapshotRefusal reason, const std::string& message)
        : std::runtime_error(message), reason_(reason) {}
    SnapshotRefusal reason() const { return reason_; }

private:
    SnapshotRefusal reason_;
};

// A snapshot document that cannot be restored; what() names the field and what is wrong with it.
// Nothing of a run is built from such a document.
class InvalidSnapshot : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Lumora::Game::Scenes
