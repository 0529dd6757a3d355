#pragma once

#include "game/common/matching/match.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Common {

// A grid to search for possible swaps: the board's own, or one kept aside. Cells row by row.
struct SwapSearchGrid {
    int width = 0;
    int height = 0;
    // The bit of its candy's colour per cell, or 0 where no candy stands (the board's colour-bit mirror).
    const std::uint8_t* colorBits = nullptr;
    std::size_t colorCount = 0;
    Engine::GameObject* const* tiles = nullptr;
    std::size_t tileCount = 0;
    // The reuse generation each cell's object had when the grid was kept; null for the live board,
    // whose handles are taken of the objects' current loans.
    const std::uint32_t* loans = nullptr;
};

// Every swap of two neighbouring tiles that puts either on a line of three, row by row from the top and
// left to right, the swap with the right neighbour before the one with the lower; into `out`, cleared.
void FindPossibleSwaps(const SwapSearchGrid& grid, std::vector<Swap>& out);

} // namespace Lumora::Game::Common
