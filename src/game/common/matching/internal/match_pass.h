#pragma once

#include "game/common/matching/internal/match_grid.h"
#include "game/common/matching/match.h"
#include "game/common/matching/match_list.h"
#include "game/common/tiles/tile_handle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumora::Game::Common {

class Candy;

// Everything one pass of match handling builds, kept by the board from pass to pass so that a warm
// pass allocates nothing: each list is cleared, not freed. The chosen matches point into the
// detectors' lists and last until the next pass fills them again.
struct MatchPass {
    MatchGrid grid;
    // Per grid cell: bit 0 on a horizontal line, bit 1 on a vertical one.
    std::vector<std::uint8_t> onLines;
    MatchList horizontal;
    MatchList vertical;
    MatchList tShaped;
    MatchList lShaped;
    std::vector<const Match*> horizontalLeft;
    std::vector<const Match*> verticalLeft;
    std::vector<const Match*> tShapedLeft;
    std::vector<const Match*> lShapedLeft;
    std::vector<const Match*> chosen;

    std::vector<Engine::GameObject*> specialCandies;
    std::vector<Candy*> blasts;
    std::vector<Engine::GameObject*> blastScratch;
    std::vector<TileHandle> matched;
    std::vector<ProcessedMatch> processed;
    std::vector<Engine::GameObject*> waterCandidates;
    // Set while a pass uses these lists; a pass started from inside another one takes lists of its own.
    bool inUse = false;

    // Room for the passes of a board of `width` x `height` cells: every list a pass fills, and the
    // matches found most often, each with room for the longest match the board can hold.
    void Reserve(int width, int height) {
        const auto cells = static_cast<std::size_t>(std::max(0, width) * std::max(0, height));
        const auto longest = static_cast<std::size_t>(std::max(0, width) + std::max(0, height));
        grid.Reserve(width, height);
        onLines.reserve(static_cast<std::size_t>(std::max(0, width) + 2 * MatchGrid::Rim) *
                        static_cast<std::size_t>(std::max(0, height) + 2 * MatchGrid::Rim));
        // A line holds three cells at least; the shapes are rarer, a few a pass.
        horizontal.Reserve(cells / 3 + 1, longest);
        vertical.Reserve(cells / 3 + 1, longest);
        tShaped.Reserve(8, longest);
        lShaped.Reserve(8, longest);
        for (std::vector<const Match*>* list :
             {&horizontalLeft, &verticalLeft, &tShapedLeft, &lShapedLeft, &chosen}) {
            list->reserve(cells);
        }
        specialCandies.reserve(2 * cells);
        blasts.reserve(2 * cells);
        blastScratch.reserve(cells + 1);
        matched.reserve(2 * cells);
        processed.reserve(cells);
        waterCandidates.reserve(longest);
    }
};

} // namespace Lumora::Game::Common
