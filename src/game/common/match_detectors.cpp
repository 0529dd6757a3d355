/*
 * Finds groups of same-coloured candies on the board: straight runs of three or more, T shapes and
 * L shapes. The two straight detectors share one scan that yields each run once, while the T and L
 * detectors try every cell as the middle or corner and then lengthen the arms as far as the colour
 * goes. The board is only read, and each call returns a new list. Matches of different detectors,
 * and those within the T or the L list, may share tiles, so a caller that needs separate groups
 * has to choose among them.
 */
#include "game/common/match_detectors.h"

#include "game/common/game_board.h"

#include <optional>

namespace Lumora::Game::Common {

namespace {

bool HoldsCandyOf(const GameBoard& board, int x, int y, CandyColor color) {
    // An empty colour compares unequal to every colour, so a cell without a candy gives false with
    // no test of its own.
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
    // A line is a row, or a column when transposed; `along` is the position within it, and colorAt
    // puts the two back into x, y order.
    const int lines = transposed ? board.Width() : board.Height();
    const int length = transposed ? board.Height() : board.Width();
    const auto colorAt = [&](int along, int line) {
        return transposed ? board.CandyColorAt(line, along) : board.CandyColorAt(along, line);
    };
    for (int line = 0; line < lines; ++line) {
        int along = 0;
        // A run needs two more cells after its start, so the last start is length - 3; a line
        // shorter than three cells is never entered.
        while (along < length - 2) {
            const std::optional<CandyColor> color = colorAt(along, line);
            // The test for a colour must come first: dereferencing an empty optional is undefined.
            if (color && colorAt(along + 1, line) == *color && colorAt(along + 2, line) == *color) {
                Match match(type);
                int last = along;
                for (int i = along; i < length && colorAt(i, line) == *color; ++i) {
                    match.AddTile(transposed ? board.GetTile(line, i) : board.GetTile(i, line));
                    last = i;
                }
                result.push_back(std::move(match));
                // Together with the increment below, the scan goes on just behind the run, so a
                // run is not reported again from its inner cells. In a line of 8 with a run at 2
                // to 5, last is 5 and along becomes 6, which ends the loop.
                along = last;
            }
            ++along;
        }
    }
    return result;
}

} // namespace

std::vector<Match> HorizontalMatchDetector::DetectMatches(const GameBoard& board) const {
    return DetectLines(board, MatchType::Horizontal, false);
}

std::vector<Match> VerticalMatchDetector::DetectMatches(const GameBoard& board) const {
    return DetectLines(board, MatchType::Vertical, true);
}

// Several matches can come from one middle cell: a plus whose four arms are two cells long passes
// both tests for both values of d and gives four.
std::vector<Match> TshapedMatchDetector::DetectMatches(const GameBoard& board) const {
    std::vector<Match> result;
    for (int y = 0; y < board.Height(); ++y) {
        for (int x = 0; x < board.Width(); ++x) {
            const std::optional<CandyColor> color = board.CandyColorAt(x, y);
            if (!color) {
                continue;
            }
            const CandyColor c = *color;
            // Neighbours are asked for without a bounds check, such as x - 1 = -1 in the first
            // column; this relies on CandyColorAt reporting no candy there.
            const auto is = [&](int cx, int cy) { return HoldsCandyOf(board, cx, cy, c); };
            for (const int d : {-1, 1}) {
                // Bar along the row, stem leaving the middle along the column.
                if (is(x + 1, y) && is(x - 1, y) && is(x, y + d) && is(x, y + 2 * d)) {
                    Match match(MatchType::TShaped);
                    match.AddTile(board.GetTile(x, y));
                    match.AddTile(board.GetTile(x + 1, y));
                    match.AddTile(board.GetTile(x - 1, y));
                    match.AddTile(board.GetTile(x, y + d));
                    match.AddTile(board.GetTile(x, y + 2 * d));
                    // The walks start just beyond the five cells already added, so no cell is
                    // added twice. For the middle (3, 2) and d = 1 they start at (3, 5), (5, 2)
                    // and (1, 2).
                    AddWhileCandyOf(match, board, x, y + 3 * d, 0, d, c);
                    AddWhileCandyOf(match, board, x + 2, y, 1, 0, c);
                    AddWhileCandyOf(match, board, x - 2, y, -1, 0, c);
                    result.push_back(std::move(match));
                }
                // Bar along the column, stem leaving the middle along the row.
                if (is(x, y + 1) && is(x, y - 1) && is(x + d, y) && is(x + 2 * d, y)) {
                    Match match(MatchType::TShaped);
                    match.AddTile(board.GetTile(x, y));
                    match.AddTile(board.GetTile(x, y + 1));
                    match.AddTile(board.GetTile(x, y - 1));
                    match.AddTile(board.GetTile(x + d, y));
                    match.AddTile(board.GetTile(x + 2 * d, y));
                    // Here the stem grows along the row in the direction d, and the bar grows both
                    // ways along the column.
                    AddWhileCandyOf(match, board, x + 3 * d, y, d, 0, c);
                    AddWhileCandyOf(match, board, x, y + 2, 0, 1, c);
                    AddWhileCandyOf(match, board, x, y - 2, 0, -1, c);
                    result.push_back(std::move(match));
                }
            }
        }
    }
    return result;
}

std::vector<Match> LshapedMatchDetector::DetectMatches(const GameBoard& board) const {
    std::vector<Match> result;
    for (int y = 0; y < board.Height(); ++y) {
        for (int x = 0; x < board.Width(); ++x) {
            const std::optional<CandyColor> color = board.CandyColorAt(x, y);
            if (!color) {
                continue;
            }
            const CandyColor c = *color;
            const auto is = [&](int cx, int cy) { return HoldsCandyOf(board, cx, cy, c); };
            for (const int dx : {-1, 1}) {
                for (const int dy : {-1, 1}) {
                    // The cell is the corner, and each arm needs two more cells. The signs dx and
                    // dy give the four ways an L can point, each tested on its own, so a corner
                    // inside a longer row can yield one match to either side.
                    if (!(is(x + dx, y) && is(x + 2 * dx, y) && is(x, y + dy) && is(x, y + 2 * dy))) {
                        continue;
                    }
                    Match match(MatchType::LShaped);
                    match.AddTile(board.GetTile(x, y));
                    match.AddTile(board.GetTile(x + dx, y));
                    match.AddTile(board.GetTile(x + 2 * dx, y));
                    match.AddTile(board.GetTile(x, y + dy));
                    match.AddTile(board.GetTile(x, y + 2 * dy));
                    // Arms grow only away from the corner; candies of the colour behind it stay
                    // out of this match.
                    AddWhileCandyOf(match, board, x + 3 * dx, y, dx, 0, c);
                    AddWhileCandyOf(match, board, x, y + 3 * dy, 0, dy, c);
                    result.push_back(std::move(match));
                }
            }
        }
    }
    return result;
}

} // namespace Lumora::Game::Common
