#pragma once

#include "game/common/matching/match.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Lumora::Game::Common {

// The matches of one scan, kept from scan to scan: clearing keeps every match and the room of its
// tile list, so a board scanned again fills the same storage instead of allocating anew.
class MatchList {
public:
    // A match of `type` with no tiles at the end of the list. The reference lasts until the next Add.
    Match& Add(MatchType type) {
        if (size_ == matches_.size()) {
            matches_.emplace_back().tiles.reserve(tileRoom_);
        }
        Match& match = matches_[size_++];
        match.type = type;
        match.tiles.clear();
        return match;
    }
    void Clear() { size_ = 0; }
    // At least `matches` matches ready, each with room for `tiles` tiles, and new ones made with that
    // room.
    void Reserve(std::size_t matches, std::size_t tiles) {
        tileRoom_ = std::max(tileRoom_, tiles);
        matches_.reserve(std::max(matches_.capacity(), matches));
        while (matches_.size() < matches) {
            matches_.emplace_back();
        }
        for (Match& match : matches_) {
            match.tiles.reserve(tileRoom_);
        }
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Match& operator[](std::size_t i) const { return matches_[i]; }
    const Match* begin() const { return matches_.data(); }
    const Match* end() const { return matches_.data() + size_; }

private:
    std::vector<Match> matches_;
    std::size_t size_ = 0;
    std::size_t tileRoom_ = 0;
};

} // namespace Lumora::Game::Common
