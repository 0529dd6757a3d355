#pragma once

#include "game/common/matching/match.h"

#include <vector>

namespace Lumora::Game::Common {

class GameBoard;

// Each detector scans the whole board on every call and only reads it; nothing is cached between
// passes, so a detector has no state.
class MatchDetector {
public:
    virtual ~MatchDetector() = default;
    virtual std::vector<Match> DetectMatches(const GameBoard& board) const = 0;
};

class HorizontalMatchDetector final : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};

class VerticalMatchDetector final : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};

class TshapedMatchDetector final : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};

class LshapedMatchDetector final : public MatchDetector {
public:
    std::vector<Match> DetectMatches(const GameBoard& board) const override;
};

} // namespace Lumora::Game::Common
