#pragma once

#include "game/common/board/game_board.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumora::Game::Common {

// The board's candy colours, one byte per cell, framed by two cells of "no candy" on every side: the
// detectors read any neighbour up to two cells away, and walk a run to its end, without a bounds test.
// Filled from the colour mirror that PutTile keeps; the storage is kept from one fill to the next.
class MatchGrid {
public:
    static constexpr int Rim = 2;
    static constexpr std::int8_t NoCandy = -1;

    void Fill(const GameBoard& board) {
        width_ = std::max(0, board.Width());
        height_ = std::max(0, board.Height());
        stride_ = width_ + 2 * Rim;
        const auto size = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_ + 2 * Rim);
        cells_.assign(size, NoCandy);
        // The rim's entries are never read: no colour equals its NoCandy.
        if (objects_.size() < size) {
            objects_.resize(size, nullptr);
        }
        const std::vector<std::int8_t>& colors = board.CandyColorMirror();
        const std::size_t known = std::min(colors.size(), board.tiles.size());
        for (int y = 0; y < height_; ++y) {
            const auto rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
            if (rowStart >= known) {
                break;
            }
            const std::size_t count = std::min(static_cast<std::size_t>(width_), known - rowStart);
            std::copy_n(colors.begin() + static_cast<std::ptrdiff_t>(rowStart), count,
                        cells_.begin() + At(0, y));
            std::copy_n(board.tiles.begin() + static_cast<std::ptrdiff_t>(rowStart), count,
                        objects_.begin() + At(0, y));
        }
    }

    // Room for a board of `width` x `height` cells.
    void Reserve(int width, int height) {
        const auto size = static_cast<std::size_t>(std::max(0, width) + 2 * Rim) *
                          static_cast<std::size_t>(std::max(0, height) + 2 * Rim);
        cells_.reserve(size);
        objects_.reserve(size);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    int At(int x, int y) const { return (y + Rim) * stride_ + x + Rim; }
    std::int8_t Color(int cell) const { return cells_[static_cast<std::size_t>(cell)]; }
    // The tile object of a cell that holds a candy.
    Engine::GameObject* TileAt(int cell) const { return objects_[static_cast<std::size_t>(cell)]; }

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<std::int8_t> cells_;
    std::vector<Engine::GameObject*> objects_;
};

} // namespace Lumora::Game::Common
