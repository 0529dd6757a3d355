#pragma once

#include <string>
#include <variant>
#include <vector>

namespace Lumora::App::Simulation {

// A level as the command line names it, read and found playable before any game starts.
struct SimulatedLevel {
    // As given: a file path, or "Levels/N" for a built-in level.
    std::string name;
    std::string text;
    // "Levels/N" for a built-in level, else empty.
    std::string builtInPath;
    int id = 0;
    // "Moves" or "Time".
    std::string limitType;
    int limit = 0;
    // Of the document's text, so that shards of different documents under one name are not merged.
    std::string textHash;
};

// A level that cannot be played, with the messages `check` would print for it.
struct UnreadableLevel {
    std::string name;
    std::vector<std::string> messages;
};

// Reads a file path, or a built-in level by "Levels/N" as the scenario's load does, with the game's
// own reader.
std::variant<SimulatedLevel, UnreadableLevel> ReadSimulatedLevel(const std::string& name);

} // namespace Lumora::App::Simulation
