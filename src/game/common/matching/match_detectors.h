#pragma once

#include "game/common/matching/match.h"
#include "game/common/matching/match_list.h"

#include <cstdint>
#include <vector>

namespace Lumora::Game::Common {

class GameBoard;
class MatchGrid;

// Each detector scans the whole board on every call and only reads it; nothing is cached between
// passes, so a detector has no state.
class MatchDetector {
public:
    virtual ~MatchDetector() = default;
    // A new list on each call.
    std::vector<Match> DetectMatches(const GameBoard& board) const;
    // The same matches, appended to `out` from a grid filled from the board. `candidates`, when given,
    // holds a byte per grid cell: a cell whose byte is 0 is known to start no match of this shape and is
    // not examined (the match handling pass knows this from the straight lines it found first).
    virtual void DetectMatchesInto(const MatchGrid& grid, const std::uint8_t* candidates,
                                   MatchList& out) const = 0;
};

class HorizontalMatchDetector final : public MatchDetector {
public:
    void DetectMatchesInto(const MatchGrid& grid, const std::uint8_t* candidates,
                           MatchList& out) const override;
};

class VerticalMatchDetector final : public MatchDetector {
public:
    void DetectMatchesInto(const MatchGrid& grid, const std::uint8_t* candidates,
                           MatchList& out) const override;
};

class TshapedMatchDetector final : public MatchDetector {
public:
    void DetectMatchesInto(const MatchGrid& grid, const std::uint8_t* candidates,
                           MatchList& out) const override;
};

class LshapedMatchDetector final : public MatchDetector {
public:
    void DetectMatchesInto(const MatchGrid& grid, const std::uint8_t* candidates,
                           MatchList& out) const override;
};

} // namespace Lumora::Game::Common
