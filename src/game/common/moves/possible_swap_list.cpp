/*
 * Holds the swaps either as a finished answer or as a copied grid that is searched on the first
 * read. SearchLater copies the grid and raises pending_; Swaps, which the other read accessors go
 * through, then runs Search once and serves swaps_ from there on. Assigning or clearing lowers
 * pending_, so that a grid kept earlier can't overwrite the newer answer.
 */
#include "game/common/moves/possible_swap_list.h"

#include "engine/game_object.h"
#include "game/common/board/game_board.h"
#include "game/common/moves/internal/possible_swap_search.h"

#include <utility>

namespace Lumora::Game::Common {

PossibleSwapList& PossibleSwapList::operator=(const std::vector<Swap>& swaps) {
    pending_ = false;
    swaps_ = swaps;
    return *this;
}

PossibleSwapList& PossibleSwapList::operator=(std::vector<Swap>&& swaps) {
    pending_ = false;
    swaps_ = std::move(swaps);
    return *this;
}

PossibleSwapList& PossibleSwapList::operator=(std::initializer_list<Swap> swaps) {
    pending_ = false;
    swaps_.assign(swaps);
    return *this;
}

void PossibleSwapList::SearchLater(const GameBoard& board) {
    width_ = board.Width();
    height_ = board.Height();
    tiles_.assign(board.tiles.begin(), board.tiles.end());
    loans_.resize(tiles_.size());
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        // The loan is noted now because a pooled object may be back in use for something else by
        // the time the search runs. Empty cells get 0, which keeps loans_ index for index with
        // tiles_.
        loans_[i] = tiles_[i] != nullptr ? tiles_[i]->reuseGeneration() : 0;
    }
    const std::vector<std::uint8_t>& colorBits = board.CandyColorBitMirror();
    colorBits_.assign(colorBits.begin(), colorBits.end());
    pending_ = true;
}

const std::vector<Swap>& PossibleSwapList::Swaps() const {
    if (pending_) {
        Search();
    }
    return swaps_;
}

void PossibleSwapList::Search() const {
    pending_ = false;
    FindPossibleSwaps(SwapSearchGrid{width_, height_, colorBits_.data(), colorBits_.size(), tiles_.data(),
                                     tiles_.size(), loans_.data()},
                      swaps_);
}

void PossibleSwapList::clear() {
    pending_ = false;
    swaps_.clear();
}

void PossibleSwapList::reserve(std::size_t swaps, std::size_t cells) {
    swaps_.reserve(swaps);
    tiles_.reserve(cells);
    loans_.reserve(cells);
    colorBits_.reserve(cells);
}

} // namespace Lumora::Game::Common
