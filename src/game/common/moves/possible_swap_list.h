#pragma once

#include "game/common/matching/match.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

class GameBoard;

// The board's possible swaps, read like a list of swaps. After a swap the board searches the swapped
// grid, but the answer is seldom read before the board comes to rest and searches again; so it can
// keep the grid aside instead (the cells' objects, their loans and colours) and search that copy only
// when someone reads the list. Every reader then sees what an immediate search would have found.
class PossibleSwapList {
public:
    using value_type = Swap;
    using const_iterator = std::vector<Swap>::const_iterator;
    using iterator = const_iterator;
    using size_type = std::size_t;

    PossibleSwapList() = default;
    PossibleSwapList(const PossibleSwapList&) = delete;
    PossibleSwapList& operator=(const PossibleSwapList&) = delete;

    PossibleSwapList& operator=(const std::vector<Swap>& swaps);
    PossibleSwapList& operator=(std::vector<Swap>&& swaps);
    PossibleSwapList& operator=(std::initializer_list<Swap> swaps);

    // Keeps the board's grid as it stands now; the list reads as that grid's possible swaps.
    void SearchLater(const GameBoard& board);
    // Whether a kept grid is still waiting for its search.
    bool IsSearchPending() const { return pending_; }

    const std::vector<Swap>& Swaps() const;
    operator const std::vector<Swap>&() const { return Swaps(); } // NOLINT(google-explicit-constructor)

    const_iterator begin() const { return Swaps().begin(); }
    const_iterator end() const { return Swaps().end(); }
    std::size_t size() const { return Swaps().size(); }
    bool empty() const { return Swaps().empty(); }
    const Swap& front() const { return Swaps().front(); }
    const Swap& back() const { return Swaps().back(); }
    const Swap& operator[](std::size_t i) const { return Swaps()[i]; }
    const Swap& at(std::size_t i) const { return Swaps().at(i); }

    void clear();
    // Room for `swaps` swaps and a kept grid of `cells` cells, so that neither grows during play.
    void reserve(std::size_t swaps, std::size_t cells = 0);

    friend bool operator==(const PossibleSwapList& list, const std::vector<Swap>& swaps) {
        return list.Swaps() == swaps;
    }

private:
    void Search() const;

    mutable std::vector<Swap> swaps_;
    mutable bool pending_ = false;
    // The grid kept for the search, row by row.
    int width_ = 0;
    int height_ = 0;
    std::vector<Engine::GameObject*> tiles_;
    std::vector<std::uint32_t> loans_;
    std::vector<std::uint8_t> colorBits_;
};

} // namespace Lumora::Game::Common
