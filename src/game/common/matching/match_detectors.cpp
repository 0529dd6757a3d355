#include "game/common/matching/match_detectors.h"

#include "game/common/board/game_board.h"
#include "game/common/matching/internal/match_grid.h"

#include <bit>
#include <cstdint>

namespace Lumora::Game::Common {

namespace {

using Engine::GameObject;

// Appends the cells from `cell` onwards in steps of `step` for as long as they hold candies of
// `color`; the rim ends the walk at the board's edge.
void AddWhileCandyOf(Match& match, const MatchGrid& grid, int cell, int step, std::int8_t color) {
    for (; grid.Color(cell) == color; cell += step) {
        match.AddTile(grid.TileAt(cell));
    }
}

// Shared by the two straight detectors: `lines` lines of `length` cells, the first cell of line i at
// first + i * across, the cells of a line `along` apart.
void DetectLines(const MatchGrid& grid, MatchType type, int lines, int length, int across, int along,
                 std::uint8_t runStart, MatchList& out) {
    if (!grid.AnyRun()) {
        return;
    }
    const int first = grid.At(0, 0);
    // Along a row the cells lie side by side, so the flags of eight of them are read at once.
    const std::uint64_t flagBits = 0x0101010101010101ULL * runStart;
    for (int line = 0; line < lines; ++line) {
        const int start = first + line * across;
        int i = 0;
        while (i < length - 2) {
            if (along == 1) {
                std::uint64_t flags = grid.RunStartWord(start + i) & flagBits;
                if (const int left = length - 2 - i; left < 8) {
                    flags &= (std::uint64_t{1} << (8 * left)) - 1;
                }
                if (flags == 0) {
                    i += 8;
                    continue;
                }
                i += std::countr_zero(flags) / 8;
            }
            const int cell = start + i * along;
            // The cell and the next two along the line hold one candy colour.
            if ((grid.RunStarts(cell) & runStart) != 0) {
                const std::int8_t color = grid.Color(cell);
                Match& match = out.Add(type);
                int end = i;
                for (int c = cell; grid.Color(c) == color; c += along, ++end) {
                    match.AddTile(grid.TileAt(c));
                }
                // Next from the cell after the run's last tile.
                i = end - 1;
            }
            ++i;
        }
    }
}

// Calls fn(cell, colour) for every cell holding a candy that `candidates` does not rule out, row by row
// from the top, left to right.
template <typename Fn> void ForEachCandyCell(const MatchGrid& grid, const std::uint8_t* candidates, Fn fn) {
    for (int y = 0; y < grid.Height(); ++y) {
        for (int cell = grid.At(0, y), end = cell + grid.Width(); cell < end; ++cell) {
            if (candidates != nullptr && candidates[cell] == 0) {
                continue;
            }
            const std::int8_t color = grid.Color(cell);
            if (color != MatchGrid::NoCandy) {
                fn(cell, color);
            }
        }
    }
}

} // namespace

std::vector<Match> MatchDetector::DetectMatches(const GameBoard& board) const {
    MatchGrid grid;
    grid.Fill(board);
    MatchList found;
    DetectMatchesInto(grid, nullptr, found);
    return std::vector<Match>(found.begin(), found.end());
}

void HorizontalMatchDetector::DetectMatchesInto(const MatchGrid& grid, const std::uint8_t* /*candidates*/,
                                                MatchList& out) const {
    DetectLines(grid, MatchType::Horizontal, grid.Height(), grid.Width(), grid.Stride(), 1, MatchGrid::RowRun,
                out);
}

void VerticalMatchDetector::DetectMatchesInto(const MatchGrid& grid, const std::uint8_t* /*candidates*/,
                                              MatchList& out) const {
    DetectLines(grid, MatchType::Vertical, grid.Width(), grid.Height(), 1, grid.Stride(),
                MatchGrid::ColumnRun, out);
}

void TshapedMatchDetector::DetectMatchesInto(const MatchGrid& grid, const std::uint8_t* candidates,
                                             MatchList& out) const {
    const int row = 1;
    const int column = grid.Stride();
    ForEachCandyCell(grid, candidates, [&](int cell, std::int8_t c) {
        const auto is = [&](int at) { return grid.Color(at) == c; };
        for (const int d : {-1, 1}) {
            // Bar along the row, stem leaving the middle along the column.
            const int stem = d * column;
            if (is(cell + row) && is(cell - row) && is(cell + stem) && is(cell + 2 * stem)) {
                Match& match = out.Add(MatchType::TShaped);
                for (const int at : {cell, cell + row, cell - row, cell + stem, cell + 2 * stem}) {
                    match.AddTile(grid.TileAt(at));
                }
                AddWhileCandyOf(match, grid, cell + 3 * stem, stem, c);
                AddWhileCandyOf(match, grid, cell + 2 * row, row, c);
                AddWhileCandyOf(match, grid, cell - 2 * row, -row, c);
            }
            // Bar along the column, stem leaving the middle along the row.
            const int arm = d * row;
            if (is(cell + column) && is(cell - column) && is(cell + arm) && is(cell + 2 * arm)) {
                Match& match = out.Add(MatchType::TShaped);
                for (const int at : {cell, cell + column, cell - column, cell + arm, cell + 2 * arm}) {
                    match.AddTile(grid.TileAt(at));
                }
                AddWhileCandyOf(match, grid, cell + 3 * arm, arm, c);
                AddWhileCandyOf(match, grid, cell + 2 * column, column, c);
                AddWhileCandyOf(match, grid, cell - 2 * column, -column, c);
            }
        }
    });
}

void LshapedMatchDetector::DetectMatchesInto(const MatchGrid& grid, const std::uint8_t* candidates,
                                             MatchList& out) const {
    const int column = grid.Stride();
    ForEachCandyCell(grid, candidates, [&](int cell, std::int8_t c) {
        const auto is = [&](int at) { return grid.Color(at) == c; };
        for (const int dx : {-1, 1}) {
            for (const int dy : {-column, column}) {
                if (!(is(cell + dx) && is(cell + 2 * dx) && is(cell + dy) && is(cell + 2 * dy))) {
                    continue;
                }
                Match& match = out.Add(MatchType::LShaped);
                for (const int at : {cell, cell + dx, cell + 2 * dx, cell + dy, cell + 2 * dy}) {
                    match.AddTile(grid.TileAt(at));
                }
                AddWhileCandyOf(match, grid, cell + 3 * dx, dx, c);
                AddWhileCandyOf(match, grid, cell + 3 * dy, dy, c);
            }
        }
    });
}

} // namespace Lumora::Game::Common
