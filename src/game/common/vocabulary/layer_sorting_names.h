#pragma once

#include <string_view>

namespace Lumora::Game::Common {

// The two sorting layers that tiles move between when highlighted and back.
struct LayerSortingNames {
    static constexpr std::string_view DEFAULT = "Default";
    static constexpr std::string_view HIGHLIGHTED = "Highlighted";
};

} // namespace Lumora::Game::Common
