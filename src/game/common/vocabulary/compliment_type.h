#pragma once

#include <cstdint>

// Declared here, below the UI that shows the words, because the rules decide which one a cascade earns.
namespace Lumora::Game::UI {

enum class ComplimentType : std::int32_t {
    Good = 0,
    Super = 1,
    Yummy = 2,
};

} // namespace Lumora::Game::UI
