#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumora::Engine {

// The string pairs a crash report carries besides its backtrace (which host started the game, the
// level, the starting currencies). One store per run, kept by the run like the rest of its state, so
// two runs on two threads keep their own. Each pair set is handed at once to the installed crash
// reporter, which formats it for its signal handler then; when the run ends, its pairs leave the
// reporter, except those another run has set since (the reporter is the process's, so the run that set
// a key last is the one reported). Pairs set while no reporter is installed are not reported.
class CrashMetadata {
public:
    CrashMetadata() = default;
    ~CrashMetadata();
    CrashMetadata(const CrashMetadata&) = delete;
    CrashMetadata& operator=(const CrashMetadata&) = delete;

    // The current run's store. Throws std::logic_error when the thread has no current Runtime.
    static CrashMetadata& Current();

    // Adds the pair, or replaces the value of a key already set; the keys keep their first order. The
    // process's crash reporter, when one is installed, is given the pair too.
    void Set(std::string_view key, std::string_view value);
    std::optional<std::string> Get(std::string_view key) const;
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

} // namespace Lumora::Engine
