#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumora::Engine {

// Writes a crash report when the process dies of a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
// SIGILL) or a forced abort: the signal, the metadata pairs and a backtrace, into a file under
// <data directory>/crash_reports/ that was opened when the reporter was made. Everything the handler
// does is async-signal-safe: the file is open already, the metadata is formatted into a buffer each
// time it changes, and backtrace() has run once so that its library is loaded. A report is the file's
// only content; a process that ends without crashing removes its empty file.
//
// Signal handlers belong to the process, so at most one reporter lives at a time. Not for a process
// that hosts a Java VM: the VM takes SIGSEGV for its own use.
class CrashReporter {
public:
    // The folder of the reports under a data directory.
    static std::filesystem::path ReportsDirectory(const std::filesystem::path& dataDirectory);

    // Makes the reports folder when missing, opens this process's report file and installs the
    // handlers. Empty report files of processes that no longer run are removed. Throws
    // std::runtime_error naming the path when the folder or file cannot be made, std::logic_error
    // when another reporter is installed.
    explicit CrashReporter(const std::filesystem::path& dataDirectory);
    // Puts the previous handlers back and removes the (empty) report file.
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // The reporter of the process, or null.
    static CrashReporter* Installed();

    // Sets a metadata pair (each run's CrashMetadata sets its own here), replacing the value of a key already
    // set; pairs keep the order their keys were first set in. Control characters are written escaped, so a
    // pair stays one line.
    void SetMetadata(std::string key, std::string value);
    void RemoveMetadata(std::string_view key);
    // Removes the pair only while its value is still `value`: a run takes back what it set, not what
    // another run has set since.
    void RemoveMetadata(std::string_view key, std::string_view value);
    const std::vector<std::pair<std::string, std::string>>& Metadata() const { return metadata_; }

    // Where this process's report goes.
    const std::filesystem::path& reportPath() const { return reportPath_; }

    // Ends the process with SIGABRT, the reason written in the report.
    [[noreturn]] void ForceAbort(std::string_view reason);

private:
    void Publish();

    std::filesystem::path reportPath_;
    std::vector<std::pair<std::string, std::string>> metadata_;
};

// The metadata buffer holds this much; longer metadata is cut, and the report says so.
inline constexpr std::size_t CrashMetadataCapacity = 16 * 1024;

} // namespace Lumora::Engine
