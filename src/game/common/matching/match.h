#pragma once

#include "game/common/tiles/tile_handle.h"

#include <cstdint>
#include <vector>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

enum class MatchType : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
    TShaped = 2,
    LShaped = 3,
};

// A group of same-coloured candies found in one scan, in the order the detector added them (the
// order in which they later explode).
class Match {
public:
    MatchType type = MatchType::Horizontal;
    std::vector<Engine::GameObject*> tiles;

    Match() = default;
    explicit Match(MatchType matchType) : type(matchType) {}

    // No check for duplicates or nulls: overlapping shapes rely on repeated tiles.
    void AddTile(Engine::GameObject* tile) { tiles.push_back(tile); }
    bool Contains(const Engine::GameObject* tile) const;
};

// Two orthogonally neighbouring tiles considered for swapping. Kept from one search to the next
// while the board changes, so each tile is held by a handle: a tile that has left the board since no
// longer takes part.
struct Swap {
    TileHandle tileA;
    TileHandle tileB;

    bool operator==(const Swap&) const = default;
};

// One chosen match of a pass of match handling, with what the pass learned about special candies.
struct ProcessedMatch {
    const Match* match = nullptr;
    bool specialCandyExplodedSwapTile = false;
    bool didAnySpecialCandyExplode = false;

    explicit ProcessedMatch(const Match& m) : match(&m) {}
};

} // namespace Lumora::Game::Common
