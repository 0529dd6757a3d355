#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumora::Engine {

// The string pairs a crash report carries besides its backtrace (which host started the game, the
// level, the starting currencies). One store per run, kept by the run like the rest of its state, so
// two runs on two threads keep their own; the crash reporter reads the run's pairs.
class CrashMetadata {
public:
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
