#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Lumora::Engine {

class AtomicFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the file's contents so that a kill or power cut at any moment leaves the old or the
// new contents, never a mix or an empty file: a fresh temporary file in the same directory, all
// bytes written, fsync, close, rename over the file, fsync of the directory. A step that fails
// (a failed fsync included) starts again from a new temporary file, up to AtomicReplaceAttempts
// times; then AtomicFileError says which step failed and why. The file keeps its old contents
// unless the rename itself went through.
void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents);
inline constexpr int AtomicReplaceAttempts = 3;

// Removes the temporary files an interrupted replace of this file left behind.
void RemoveStaleTempFiles(const std::filesystem::path& file);

// Whether the name is one of the temporary files of a replace of the file.
bool IsTempFileOf(const std::filesystem::path& file, const std::filesystem::path& candidate);

// Test seam: when set, called before each step; a non-zero result (an errno value) makes that
// step fail as the system would.
enum class AtomicStep { CreateTemp, Write, SyncFile, Close, Rename, SyncDirectory };
std::string_view AtomicStepName(AtomicStep step);
using AtomicFaultHook = std::function<int(AtomicStep)>;
void SetAtomicFaultHookForTests(AtomicFaultHook hook);

} // namespace Lumora::Engine
