#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {

// Text resources by path ("Levels/12", "game_configuration", "Popups/WinPopup"): a table built
// into the program, then an optional folder on disk.
//
// A path is 1 to MaxPathLength characters of segments of [A-Za-z0-9_-] joined by "/": nothing
// absolute, no "." or "..", no empty segment. Anything else is refused with a logged warning, and
// a file is only read when its real location, symbolic links resolved, lies inside the folder.
class Resources {
public:
    static constexpr size_t MaxPathLength = 200;
    static constexpr size_t MaxFileBytes = 16 * 1024 * 1024;

    // The text at the path (table first, then folder/path.json, then folder/path.txt).
    static std::optional<std::string> LoadText(std::string_view path);

    // Adds or replaces a built-in entry. Throws std::invalid_argument for an invalid path.
    static void RegisterBuiltIn(std::string path, std::string text);
    static std::vector<std::string> BuiltInPaths(); // sorted

    // Reads files from this folder too; an empty path stops that. Throws
    // std::invalid_argument when the folder is not an existing directory.
    static void SetFolder(std::filesystem::path folder);
    static std::optional<std::filesystem::path> Folder();

    // Why the path is refused, or nothing when it is valid.
    static std::optional<std::string> PathProblem(std::string_view path);
};

} // namespace Lumora::Engine

namespace Lumora {
// Registers every file under resources/ as a built-in entry. Defined by the generated library
// lumora_builtin_resources, which programs and tests that want the built-in set link.
void RegisterBuiltInResources();
} // namespace Lumora
