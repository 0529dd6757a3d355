/*
 * Finds text resources by path, first in a table held in memory and then in a folder on disk.
 * PathProblem screens the path before either is used; LoadText logs a bad path and returns
 * nothing, while RegisterBuiltIn throws. The table and the folder sit in one process-wide state
 * behind one mutex. SetFolder stores the folder in canonical form, which the containment check in
 * LoadFromFolder relies on.
 */
#include "engine/resources.h"

#include "engine/file_read.h"
#include "engine/json_limits.h"
#include "engine/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

namespace Lumora::Engine {

namespace {

// The mutex guards both other members. std::less<> lets the table be searched with a string_view
// without building a string.
struct ResourceState {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> builtIn;
    std::optional<std::filesystem::path> folder; // canonical
};

// Built on first use, so entries can also be registered while other static objects are still being
// initialised.
ResourceState& State() {
    static ResourceState state;
    return state;
}

// Compares ASCII ranges directly, so the locale has no say. The dot is left out, which rules out
// ".." as well as a caller's own file extension.
bool IsSegmentCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Whether the canonical path lies inside the canonical folder (component by component, so
// that "/res-evil" is not taken for a child of "/res").
bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& candidate) {
    auto folderPart = folder.begin();
    auto candidatePart = candidate.begin();
    for (; folderPart != folder.end(); ++folderPart, ++candidatePart) {
        // The end test must come first, since a candidate shorter than the folder has no part left
        // to compare.
        if (candidatePart == candidate.end() || *folderPart != *candidatePart) {
            return false;
        }
    }
    // The candidate must go deeper than the folder: "/res/a.json" is inside "/res", but "/res"
    // itself is not.
    return candidatePart != candidate.end();
}

// The first extension that resolves decides the result: when the .json file is refused or cannot
// be read, the .txt file is not tried.
std::optional<std::string> LoadFromFolder(const std::filesystem::path& folder, std::string_view path) {
    for (const char* extension : {".json", ".txt"}) {
        const auto candidate = folder / (std::string(path) + extension);
        std::error_code error;
        const auto real = std::filesystem::canonical(candidate, error);
        if (error) {
            continue; // absent (or a dangling link)
        }
        if (!IsInside(folder, real)) {
            Log::Warn("resource {} refused: {} leads outside the resources folder", QuoteForMessage(path),
                      QuoteForMessage(candidate.native()));
            return std::nullopt;
        }
        try {
            // Opens the resolved path, the one IsInside has judged, rather than the candidate with
            // its links.
            return ReadFileBounded(real, Resources::MaxFileBytes);
        } catch (const FileReadError& readError) {
            Log::Warn("resource {} cannot be read: {}", QuoteForMessage(path), readError.what());
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> Resources::PathProblem(std::string_view path) {
    if (path.empty()) {
        return std::string("a resource path must not be empty");
    }
    if (path.size() > MaxPathLength) {
        return fmt::format("resource path {} is {} characters long, more than the {} allowed",
                           QuoteForMessage(path), path.size(), MaxPathLength);
    }
    // Counts the characters since the last "/". In "a//b" the first slash resets the count to 0,
    // and the second finds it 0 and is refused.
    size_t segmentLength = 0;
    for (const char c : path) {
        if (c == '/') {
            if (segmentLength == 0) {
                return fmt::format(
                    "resource path {} has an empty segment (a leading, doubled or trailing \"/\")",
                    QuoteForMessage(path));
            }
            segmentLength = 0;
        } else if (IsSegmentCharacter(c)) {
            ++segmentLength;
        } else {
            return fmt::format("resource path {} holds a character other than letters, digits, '_', '-' and "
                               "'/'",
                               QuoteForMessage(path));
        }
    }
    // Catches a trailing slash, which the loop cannot see: "Levels/" ends with a count of 0.
    if (segmentLength == 0) {
        return fmt::format("resource path {} has an empty segment (a leading, doubled or trailing \"/\")",
                           QuoteForMessage(path));
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (auto problem = PathProblem(path)) {
        Log::Warn("{}", *problem);
        return std::nullopt;
    }
    // The folder is copied out under the lock so that the file is read after the lock is released,
    // and a slow disk does not hold up other threads.
    std::optional<std::filesystem::path> folder;
    {
        ResourceState& state = State();
        std::lock_guard lock(state.mutex);
        if (const auto found = state.builtIn.find(path); found != state.builtIn.end()) {
            return found->second;
        }
        folder = state.folder;
    }
    if (!folder) {
        return std::nullopt;
    }
    return LoadFromFolder(*folder, path);
}

void Resources::RegisterBuiltIn(std::string path, std::string text) {
    if (auto problem = PathProblem(path)) {
        throw std::invalid_argument(*problem);
    }
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.builtIn.insert_or_assign(std::move(path), std::move(text));
}

std::vector<std::string> Resources::BuiltInPaths() {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    std::vector<std::string> paths;
    paths.reserve(state.builtIn.size());
    for (const auto& entry : state.builtIn) {
        paths.push_back(entry.first);
    }
    return paths;
}

// The folder is checked before the state is touched, so a throw leaves the previous folder in use.
// The canonical path is absolute, so a later change of the working directory does not move it.
void Resources::SetFolder(std::filesystem::path folder) {
    std::optional<std::filesystem::path> canonical;
    if (!folder.empty()) {
        std::error_code error;
        auto real = std::filesystem::canonical(folder, error);
        if (error || !std::filesystem::is_directory(real, error)) {
            throw std::invalid_argument(fmt::format("resources folder {} is not an existing directory",
                                                    QuoteForMessage(folder.native())));
        }
        canonical = std::move(real);
    }
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.folder = std::move(canonical);
}

std::optional<std::filesystem::path> Resources::Folder() {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    return state.folder;
}

} // namespace Lumora::Engine
