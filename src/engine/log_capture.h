#pragma once

#include "engine/log.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {

struct LogLine {
    LogLevel level;
    std::string text;

    bool operator==(const LogLine&) const = default;
};

enum class StderrEcho { Keep, Silence };

// While alive, collects every line of the "lumora" logger at or above a level, in order.
// Captures nest: each one sees every line written during its own lifetime. With
// StderrEcho::Silence, nothing is printed on stderr until the last silencing capture ends.
class LogCapture {
public:
    explicit LogCapture(LogLevel minLevel = LogLevel::Info, StderrEcho echo = StderrEcho::Keep);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // Whether any captured line contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    // The lines captured so far; the capture goes on with an empty list.
    std::vector<LogLine> Take();

    class Sink;

private:
    std::shared_ptr<Sink> _sink;
    bool _silences;
};

} // namespace Lumora::Engine
