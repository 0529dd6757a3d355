#include "engine/game_object.h"
#include "game/common/board/game_board.h"
#include "game/common/matching/internal/match_pass.h"
#include "game/common/tiles/candy.h"
#include "game/common/tiles/tile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Lumora::Game::Common {

namespace {

bool SharesAnyTileWith(const Match& match, const std::vector<Match>& others) {
    return std::any_of(match.tiles.begin(), match.tiles.end(), [&others](const Engine::GameObject* tile) {
        return std::any_of(others.begin(), others.end(),
                           [tile](const Match& other) { return other.Contains(tile); });
    });
}

bool SharesAnyTileWith(const Match& match, const std::vector<const Match*>& others) {
    return std::any_of(match.tiles.begin(), match.tiles.end(), [&others](const Engine::GameObject* tile) {
        return std::any_of(others.begin(), others.end(),
                           [tile](const Match* other) { return other->Contains(tile); });
    });
}

void AddWithNoTilesInCommon(std::vector<const Match*>& matches, const std::vector<const Match*>& input,
                            const std::vector<const Match*>& except) {
    for (const Match* match : input) {
        if (!SharesAnyTileWith(*match, except)) {
            matches.push_back(match);
        }
    }
}

// The detectors' matches that touch no colour-bomb line, by address.
void KeepApartFrom(const MatchList& found, const std::vector<const Match*>& bombLines,
                   std::vector<const Match*>& left) {
    left.clear();
    for (const Match& match : found) {
        if (bombLines.empty() || !SharesAnyTileWith(match, bombLines)) {
            left.push_back(&match);
        }
    }
}

// Sets `bit` on every cell of a run of three or more along `lines` lines of `length` cells (the first
// cell of line i at first + i * across, the cells of a line `along` apart): the cells the straight
// detector put into its matches.
void MarkRuns(const MatchGrid& grid, int lines, int length, int across, int along, std::uint8_t bit,
              std::vector<std::uint8_t>& onLines) {
    const int first = grid.At(0, 0);
    for (int line = 0; line < lines; ++line) {
        int cell = first + line * across;
        const int end = cell + length * along;
        while (cell < end) {
            const std::int8_t color = grid.Color(cell);
            int run = cell + along;
            while (run < end && grid.Color(run) == color) {
                run += along;
            }
            if (color != MatchGrid::NoCandy && run - cell >= 3 * along) {
                for (int c = cell; c < run; c += along) {
                    onLines[static_cast<std::size_t>(c)] |= bit;
                }
            }
            cell = run;
        }
    }
}

} // namespace

void GameBoard::FindMatchesToSolve(MatchPass& pass) const {
    pass.chosen.clear();
    pass.horizontal.Clear();
    pass.vertical.Clear();
    pass.tShaped.Clear();
    pass.lShaped.Clear();
    pass.grid.Fill(*this);
    const MatchGrid& grid = pass.grid;
    // The detectors only read the board, so their order does not matter. Every T or L shape holds three
    // in a row and three in a column through its middle or corner cell: the shapes are looked for only
    // at cells on both a horizontal and a vertical line, and not at all when no such cell exists (the
    // pass that ends every move finds that out from the two straight scans).
    horizontalMatchDetector.DetectMatchesInto(grid, nullptr, pass.horizontal);
    verticalMatchDetector.DetectMatchesInto(grid, nullptr, pass.vertical);
    if (pass.horizontal.empty() && pass.vertical.empty()) {
        return;
    }
    if (!pass.horizontal.empty() && !pass.vertical.empty()) {
        pass.onLines.assign(static_cast<std::size_t>(grid.Stride() * (grid.Height() + 2 * MatchGrid::Rim)),
                            0);
        MarkRuns(grid, grid.Height(), grid.Width(), grid.Stride(), 1, 1, pass.onLines);
        MarkRuns(grid, grid.Width(), grid.Height(), 1, grid.Stride(), 2, pass.onLines);
        bool crossing = false;
        for (std::uint8_t& marks : pass.onLines) {
            marks = marks == 3 ? 1 : 0;
            crossing = crossing || marks != 0;
        }
        if (crossing) {
            tShapedMatchDetector.DetectMatchesInto(grid, pass.onLines.data(), pass.tShaped);
            lShapedMatchDetector.DetectMatchesInto(grid, pass.onLines.data(), pass.lShaped);
        }
    }

    // Lines of five or more make colour bombs and win over every shape that touches them.
    std::vector<const Match*>& result = pass.chosen;
    for (const MatchList* lines : {&pass.horizontal, &pass.vertical}) {
        for (const Match& match : *lines) {
            if (match.tiles.size() > 4) {
                result.push_back(&match);
            }
        }
    }
    KeepApartFrom(pass.tShaped, result, pass.tShapedLeft);
    KeepApartFrom(pass.lShaped, result, pass.lShapedLeft);
    KeepApartFrom(pass.horizontal, result, pass.horizontalLeft);
    KeepApartFrom(pass.vertical, result, pass.verticalLeft);

    const auto appendAll = [&result](const std::vector<const Match*>& input) {
        result.insert(result.end(), input.begin(), input.end());
    };
    if (!pass.tShapedLeft.empty()) {
        appendAll(pass.tShapedLeft);
        AddWithNoTilesInCommon(result, pass.horizontalLeft, pass.tShapedLeft);
        AddWithNoTilesInCommon(result, pass.verticalLeft, pass.tShapedLeft);
    } else if (!pass.lShapedLeft.empty()) {
        appendAll(pass.lShapedLeft);
        AddWithNoTilesInCommon(result, pass.horizontalLeft, pass.lShapedLeft);
        AddWithNoTilesInCommon(result, pass.verticalLeft, pass.lShapedLeft);
    } else if (!pass.horizontalLeft.empty()) {
        appendAll(pass.horizontalLeft);
        AddWithNoTilesInCommon(result, pass.verticalLeft, pass.horizontalLeft);
    } else {
        appendAll(pass.verticalLeft);
    }
}

std::vector<Match> GameBoard::GetMatchesToSolve() const {
    MatchPass pass;
    FindMatchesToSolve(pass);
    std::vector<Match> result;
    result.reserve(pass.chosen.size());
    for (const Match* match : pass.chosen) {
        result.push_back(*match);
    }
    return result;
}

void GameBoard::AddMatchesWithNoTilesInCommon(std::vector<Match>& matches, const std::vector<Match>& input,
                                              const std::vector<Match>& except) {
    for (const Match& match : input) {
        if (!SharesAnyTileWith(match, except)) {
            matches.push_back(match);
        }
    }
}

std::vector<GameBoard::GameObject*>
GameBoard::GetSpecialCandiesFromMatches(const std::vector<Match>& matches) const {
    std::vector<GameObject*> result;
    for (const Match& match : matches) {
        AppendSpecialCandiesOf(match, result);
    }
    return result;
}

void GameBoard::AppendSpecialCandiesOf(const Match& match, std::vector<GameObject*>& out) const {
    for (GameObject* tile : match.tiles) {
        const Tile* component = tile != nullptr ? tile->GetComponent<Tile>() : nullptr;
        if (component != nullptr && (component->IsStripedCandy() || component->IsWrappedCandy())) {
            out.push_back(tile);
        }
    }
}

bool GameBoard::IsTileACandyOfColor(GameObject* tile, CandyColor color) const {
    if (tile == nullptr) {
        return false;
    }
    const Tile* component = tile->GetComponent<Tile>();
    return component != nullptr && component->IsCandy() && component->AsCandy()->color == color;
}

} // namespace Lumora::Game::Common
