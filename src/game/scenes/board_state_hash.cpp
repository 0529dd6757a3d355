/*
 * Folds a board into one 64-bit number by feeding its fields to a running hash in a fixed
 * sequence: dimensions, cells by index with the tile before the level cell, then score, goal
 * counts, limit and cascades. Each step builds on the result of the one before, so the sequence is
 * part of the result. Adding, dropping or reordering a field changes the hashes, and values stored
 * earlier no longer compare. The board is only read, and the running hash is local to the call.
 */
#include "game/scenes/board_state_hash.h"

#include "game/common/board/game_board.h"
#include "game/common/level/level_tile.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/collectable.h"
#include "game/common/tiles/special_block.h"
#include "game/common/tiles/striped_candy.h"
#include "game/common/tiles/tile.h"

namespace Lumora::Game::Scenes {

namespace {

// FNV-1a over 64-bit words: cheap, and the same on every platform.
class Fnv {
public:
    void Mix(std::uint64_t value) {
        hash_ ^= value;
        hash_ *= 1099511628211ull;
    }
    // Keeps the bit pattern, so -1 goes in as 2^64 - 1. A plain int would be ambiguous between the
    // two overloads, hence the braced types at the calls.
    void Mix(std::int64_t value) { Mix(static_cast<std::uint64_t>(value)); }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

template <class Counts> void MixCounts(Fnv& fnv, const Counts& counts) {
    // Zero counts are mixed too, so a count's position tells its key.
    for (int key = 0; key < Counts::Capacity; ++key) {
        fnv.Mix(std::int64_t{counts.Get(static_cast<typename Counts::Key>(key))});
    }
}

} // namespace

std::uint64_t BoardStateHash(const Common::GameBoard& board) {
    Fnv fnv;
    // The cell count alone would not tell a 2 by 6 board from a 3 by 4 one.
    fnv.Mix(std::int64_t{board.Width()});
    fnv.Mix(std::int64_t{board.Height()});
    const int cells = board.Width() * board.Height();
    for (int i = 0; i < cells; ++i) {
        const Common::Tile* tile = board.TileComponentAtIndex(i);
        if (tile == nullptr) {
            // Stands where a tile's kind would, so an empty cell still takes a place in the
            // sequence.
            fnv.Mix(std::uint64_t{99});
        } else {
            fnv.Mix(static_cast<std::uint64_t>(tile->Kind()));
            fnv.Mix(std::int64_t{tile->Layer()});
            if (const Common::Candy* candy = tile->AsCandy()) {
                fnv.Mix(static_cast<std::uint64_t>(candy->color));
            }
            // Separate checks rather than else-if, so one tile can add both a colour and a stripe
            // direction.
            if (const auto* striped = dynamic_cast<const Common::StripedCandy*>(tile)) {
                fnv.Mix(static_cast<std::uint64_t>(striped->direction));
            }
            if (const auto* block = dynamic_cast<const Common::SpecialBlock*>(tile)) {
                fnv.Mix(static_cast<std::uint64_t>(block->type));
            }
            if (const auto* collectable = dynamic_cast<const Common::Collectable*>(tile)) {
                fnv.Mix(static_cast<std::uint64_t>(collectable->type));
            }
        }
        const Common::LevelTile* cell =
            board.level != nullptr ? board.level->tiles[static_cast<std::size_t>(i)].get() : nullptr;
        if (cell != nullptr) {
            fnv.Mix(std::uint64_t{cell->IsHole()});
            fnv.Mix(static_cast<std::uint64_t>(cell->elementType));
            fnv.Mix(std::int64_t{cell->Layer});
        }
    }
    const Common::GameState& state = board.gameState;
    fnv.Mix(std::int64_t{state.score});
    MixCounts(fnv, state.collectedCandies);
    MixCounts(fnv, state.collectedElements);
    MixCounts(fnv, state.collectedSpecialBlocks);
    MixCounts(fnv, state.collectedCollectables);
    fnv.Mix(std::int64_t{board.currentLimit});
    fnv.Mix(std::int64_t{board.consecutiveCascades});
    return fnv.value();
}

} // namespace Lumora::Game::Scenes
