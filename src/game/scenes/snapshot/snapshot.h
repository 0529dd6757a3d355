#pragma once

#include "game/invokers/host_bridge.h"
#include "game/scenes/board_session.h"
#include "game/scenes/snapshot/snapshot_error.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Lumora::Game::Scenes {

// What a game's bridge needs to go on in a fresh run. A snapshot of a game under a host restores only
// with the way to that host (the host is asked its construction questions again, as a new bridge
// asks); one of a standalone game needs nothing.
struct RestoreBridge {
    Invokers::HostChannelFactory hostChannel;
};

// The game of `session`, at rest, as a versioned JSON document of everything its future depends on:
// the cells with their tiles, elements and layers, the level's live state, the game state, the limit,
// the timers waiting for the player (countdown, hint, no-move check) to the frame, the random sources,
// the bridge's counters, the stored settings and the run's flags. Throws SnapshotRefused with the
// reason when the game is not at rest, a popup is open, play has not begun, a power-up is armed, or
// the game is over.
nlohmann::json TakeSnapshot(const BoardSession& session);

// A fresh run built as the snapshot's game was (its level, configuration, seed and screen, the
// standalone bridge or a host bridge over `bridge.hostChannel`), then everything of the snapshot put
// back, so that its StateHash is the snapshot's game's and, fed the same input, it plays the same
// future. `setup` gives the store and the audio (its seed and screen are the snapshot's); the store is
// left holding exactly the snapshot's settings. Throws InvalidSnapshot, before anything is built, for a
// document that cannot be restored, naming the field; the reader's DocumentError for a level or
// configuration that no longer reads.
// Throws what RestoreSnapshot would throw for the document before it builds anything.
void CheckSnapshot(const nlohmann::json& snapshot);

std::unique_ptr<BoardSession> RestoreSnapshot(const nlohmann::json& snapshot, BoardRunSetup setup,
                                              RestoreBridge bridge = {});

} // namespace Lumora::Game::Scenes
