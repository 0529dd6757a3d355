#pragma once

#include "game/common/board/game_board.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
        cells_.assign(size + Slack, NoCandy);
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
        FindRunStarts();
    }

    // Room for a board of `width` x `height` cells.
    void Reserve(int width, int height) {
        const auto size = static_cast<std::size_t>(std::max(0, width) + 2 * Rim) *
                          static_cast<std::size_t>(std::max(0, height) + 2 * Rim);
        cells_.reserve(size + Slack);
        objects_.reserve(size);
        runStarts_.reserve(size + Slack);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    int At(int x, int y) const { return (y + Rim) * stride_ + x + Rim; }
    std::int8_t Color(int cell) const { return cells_[static_cast<std::size_t>(cell)]; }
    // The tile object of a cell that holds a candy.
    Engine::GameObject* TileAt(int cell) const { return objects_[static_cast<std::size_t>(cell)]; }

    // Per board cell, where a candy and the next two along a line hold the same colour: RowRun when the
    // two are to its right, ColumnRun when they are below it. Only board cells are answered.
    static constexpr std::uint8_t RowRun = 1;
    static constexpr std::uint8_t ColumnRun = 2;
    std::uint8_t RunStarts(int cell) const { return runStarts_[static_cast<std::size_t>(cell)]; }
    // The flags of the eight cells from `cell` on, the first in the lowest byte; bytes past the board's
    // last cell are undefined, and the frame's read 0.
    std::uint64_t RunStartWord(int cell) const {
        std::uint64_t word;
        std::memcpy(&word, runStarts_.data() + cell, sizeof word);
        return word;
    }
    // Whether any three in a row or in a column stand on the board.
    bool AnyRun() const { return anyRun_; }

private:
    // Room after the frame for the words that start on the board's last cells.
    static constexpr std::size_t Slack = 16;

    static std::uint64_t Load(const std::int8_t* bytes) {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    // 0x80 in each byte of `word` that is 0, else 0.
    static std::uint64_t ZeroBytes(std::uint64_t word) {
        constexpr std::uint64_t low = 0x7F7F7F7F7F7F7F7FULL;
        return ~(((word & low) + low) | word | low);
    }

    // Eight cells at a time: a cell starts a run when its byte equals the bytes one and two cells on and
    // is not NoCandy (-1). The frame's cells answer 0, and those after the board's last cell are never
    // asked.
    void FindRunStarts() {
        static_assert(CandyColorCount < 128 && NoCandy < 0);
        runStarts_.resize(cells_.size());
        anyRun_ = false;
        if (width_ == 0 || height_ == 0) {
            return;
        }
        const std::int8_t* c = cells_.data();
        const int s = stride_;
        std::uint64_t any = 0;
        for (int p = At(0, 0), last = At(width_ - 1, height_ - 1); p <= last; p += 8) {
            const std::uint64_t a = Load(c + p);
            // Colours are small and positive, so a byte with its top bit clear holds a candy.
            const std::uint64_t candy = ~a;
            const std::uint64_t row = ZeroBytes((a ^ Load(c + p + 1)) | (a ^ Load(c + p + 2))) & candy;
            const std::uint64_t column = ZeroBytes((a ^ Load(c + p + s)) | (a ^ Load(c + p + 2 * s))) & candy;
            const std::uint64_t starts = (row >> 7) | (column >> 6);
            std::memcpy(runStarts_.data() + p, &starts, sizeof starts);
            any |= starts;
        }
        anyRun_ = any != 0;
    }

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<std::int8_t> cells_;
    std::vector<Engine::GameObject*> objects_;
    std::vector<std::uint8_t> runStarts_;
    bool anyRun_ = false;
};

} // namespace Lumora::Game::Common
