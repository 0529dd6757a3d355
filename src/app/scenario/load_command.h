#pragma once

#include "engine/random.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Lumora::App {

// What a "load" line asks for, read and checked before anything of the previous game is torn down.
struct LoadCommand {
    // The level document; empty when the level is a built-in one.
    std::string levelText;
    // "Levels/N" for a built-in level, else empty.
    std::string builtInPath;
    // The configuration document when the line gives one (already known to read), else the built-in.
    std::optional<std::string> configText;
    std::uint64_t seed = Engine::Random::DefaultGameSeed;
    int screenWidth = 1080;
    int screenHeight = 1920;
    // The host object of the line, when it names a host to play against.
    std::optional<nlohmann::json> host;
};

// Throws CommandError naming the field that is wrong, or the reader's DocumentError for a
// configuration that cannot be read.
LoadCommand ReadLoadCommand(const nlohmann::json& command);

} // namespace Lumora::App
