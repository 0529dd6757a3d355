#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

class GameBoard;

// The board's tiles in an order shuffled once, when the sequence is made, yielding only the tiles
// that pass the filter. Nothing is decided in advance but the order: each cell is read from the board
// and filtered when the reader reaches it, so a tile the reader itself has put on the board (new sand)
// is met, and one it took off is not. The board must outlive the sequence.
class RandomTileSequence {
public:
    using GameObject = Engine::GameObject;
    using Filter = std::function<bool(GameObject*)>;

    RandomTileSequence(const GameBoard& board, std::vector<int> order, Filter filter)
        : board_(&board), order_(std::move(order)), filter_(std::move(filter)) {}

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = GameObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = GameObject**;
        using reference = GameObject*;

        Iterator() = default;
        Iterator(const RandomTileSequence* sequence, std::size_t position)
            : sequence_(sequence), position_(position) {
            current_ = sequence_->FindFrom(position_);
        }

        GameObject* operator*() const { return current_; }
        Iterator& operator++() {
            current_ = sequence_->FindFrom(++position_);
            return *this;
        }
        void operator++(int) { ++*this; }
        // Every position past the last passing tile is the end.
        bool operator==(const Iterator& other) const {
            return AtEnd() == other.AtEnd() && (AtEnd() || position_ == other.position_);
        }

    private:
        bool AtEnd() const { return sequence_ == nullptr || position_ >= sequence_->order_.size(); }

        const RandomTileSequence* sequence_ = nullptr;
        std::size_t position_ = 0;
        GameObject* current_ = nullptr;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, order_.size()); }

    // The cell indices in the order the sequence visits them.
    const std::vector<int>& Order() const { return order_; }

private:
    // Moves `position` on to the next cell whose tile passes the filter; null at the end.
    GameObject* FindFrom(std::size_t& position) const;

    const GameBoard* board_;
    std::vector<int> order_;
    Filter filter_;
};

} // namespace Lumora::Game::Common
