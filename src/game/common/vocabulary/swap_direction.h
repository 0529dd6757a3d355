#pragma once

#include <cstdint>

namespace Lumora::Game::Common {

// The axis of the swap in progress. The board nests it as GameBoard::SwapDirection; it is declared on
// its own so that code below the board can name it.
enum class SwapDirection : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
};

} // namespace Lumora::Game::Common
