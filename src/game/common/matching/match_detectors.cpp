#include "game/common/matching/match_detectors.h"

#include "game/common/board/game_board.h"

#include <initializer_list>
#include <optional>

namespace Lumora::Game::Common {

namespace {

bool HoldsCandyOf(const GameBoard& board, int x, int y, CandyColor color) {
    return board.CandyColorAt(x, y) == color;
}

// Appends the cells from (x, y) onwards in steps of (dx, dy) for as long as they hold candies of
// `color`; the board's edge ends the walk because cells off the board hold no candy.
void AddWhileCandyOf(Match& match, const GameBoard& board, int x, int y, int dx, int dy, CandyColor color) {
    for (; HoldsCandyOf(board, x, y, color); x += dx, y += dy) {
        match.AddTile(board.GetTile(x, y));
    }
}

// Shared by the two straight detectors; `transposed` scans columns top to bottom instead of rows left
// to right.
std::vector<Match> DetectLines(const GameBoard& board, MatchType type, bool transposed) {
    std::vector<Match> result;
    const int lines = transposed ? board.Width() : board.Height();
    const int length = transposed ? board.Height() : board.Width();
    const auto colorAt = [&](int along, int line) {
        return transposed ? board.CandyColorAt(line, along) : board.CandyColorAt(along, line);
    };
    for (int line = 0; line < lines; ++line) {
        int along = 0;
        while (along < length - 2) {
            const std::optional<CandyColor> color = colorAt(along, line);
            if (color && colorAt(along + 1, line) == *color && colorAt(along + 2, line) == *color) {
                Match match(type);
                int last = along;
                for (int i = along; i < length && colorAt(i, line) == *color; ++i) {
                    match.AddTile(transposed ? board.GetTile(line, i) : board.GetTile(i, line));
                    last = i;
                }
                result.push_back(std::move(match));
                along = last;
            }
            ++along;
        }
    }
    return result;
}

// Calls fn(x, y, colour) for every cell holding a candy, row by row from the top, left to right.
template <typename Fn> void ForEachCandyCell(const GameBoard& board, Fn fn) {
    for (int y = 0; y < board.Height(); ++y) {
        for (int x = 0; x < board.Width(); ++x) {
            if (const std::optional<CandyColor> color = board.CandyColorAt(x, y)) {
                fn(x, y, *color);
            }
        }
    }
}

struct Cell {
    int x;
    int y;
};

// A match of the given shape holding the tiles of `cells`, in that order.
Match MatchOf(MatchType type, const GameBoard& board, std::initializer_list<Cell> cells) {
    Match match(type);
    for (const Cell cell : cells) {
        match.AddTile(board.GetTile(cell.x, cell.y));
    }
    return match;
}

} // namespace

std::vector<Match> HorizontalMatchDetector::DetectMatches(const GameBoard& board) const {
    return DetectLines(board, MatchType::Horizontal, false);
}

std::vector<Match> VerticalMatchDetector::DetectMatches(const GameBoard& board) const {
    return DetectLines(board, MatchType::Vertical, true);
}

std::vector<Match> TshapedMatchDetector::DetectMatches(const GameBoard& board) const {
    std::vector<Match> result;
    ForEachCandyCell(board, [&](int x, int y, CandyColor c) {
        const auto is = [&](int cx, int cy) { return HoldsCandyOf(board, cx, cy, c); };
        for (const int d : {-1, 1}) {
            // Bar along the row, stem leaving the middle along the column.
            if (is(x + 1, y) && is(x - 1, y) && is(x, y + d) && is(x, y + 2 * d)) {
                Match match = MatchOf(MatchType::TShaped, board,
                                      {{x, y}, {x + 1, y}, {x - 1, y}, {x, y + d}, {x, y + 2 * d}});
                AddWhileCandyOf(match, board, x, y + 3 * d, 0, d, c);
                AddWhileCandyOf(match, board, x + 2, y, 1, 0, c);
                AddWhileCandyOf(match, board, x - 2, y, -1, 0, c);
                result.push_back(std::move(match));
            }
            // Bar along the column, stem leaving the middle along the row.
            if (is(x, y + 1) && is(x, y - 1) && is(x + d, y) && is(x + 2 * d, y)) {
                Match match = MatchOf(MatchType::TShaped, board,
                                      {{x, y}, {x, y + 1}, {x, y - 1}, {x + d, y}, {x + 2 * d, y}});
                AddWhileCandyOf(match, board, x + 3 * d, y, d, 0, c);
                AddWhileCandyOf(match, board, x, y + 2, 0, 1, c);
                AddWhileCandyOf(match, board, x, y - 2, 0, -1, c);
                result.push_back(std::move(match));
            }
        }
    });
    return result;
}

std::vector<Match> LshapedMatchDetector::DetectMatches(const GameBoard& board) const {
    std::vector<Match> result;
    ForEachCandyCell(board, [&](int x, int y, CandyColor c) {
        const auto is = [&](int cx, int cy) { return HoldsCandyOf(board, cx, cy, c); };
        for (const int dx : {-1, 1}) {
            for (const int dy : {-1, 1}) {
                if (!(is(x + dx, y) && is(x + 2 * dx, y) && is(x, y + dy) && is(x, y + 2 * dy))) {
                    continue;
                }
                Match match = MatchOf(MatchType::LShaped, board,
                                      {{x, y}, {x + dx, y}, {x + 2 * dx, y}, {x, y + dy}, {x, y + 2 * dy}});
                AddWhileCandyOf(match, board, x + 3 * dx, y, dx, 0, c);
                AddWhileCandyOf(match, board, x, y + 3 * dy, 0, dy, c);
                result.push_back(std::move(match));
            }
        }
    });
    return result;
}

} // namespace Lumora::Game::Common
