#pragma once

#include <fmt/format.h>

#include <memory>
#include <string_view>
#include <utility>

namespace spdlog::sinks {
class sink;
}
namespace spdlog::level {
enum level_enum : int;
}

namespace Lumora::Engine {

enum class LogLevel { Debug, Info, Warn, Error };

std::string_view LogLevelName(LogLevel level); // "debug", "info", "warn", "error"

// Every line of the system goes through the one spdlog logger "lumora" (stderr by default).
namespace Log {

// Whether a line of this level reaches any sink; callers skip the formatting otherwise.
bool Enabled(LogLevel level);
void Write(LogLevel level, std::string_view text);

// Prints a line on stderr as the logger does, at or above the stderr level, even while a capture
// silences stderr: for a capture that took a line it has no other place to put.
void WriteToStderr(LogLevel level, std::string_view text);

// The lowest level printed on stderr (info by default). Captures choose their own level.
void SetStderrLevel(LogLevel level);
LogLevel StderrLevel();

template <typename... Args> void At(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    if (Enabled(level)) {
        Write(level, fmt::format(format, std::forward<Args>(args)...));
    }
}

template <typename... Args> void Debug(fmt::format_string<Args...> format, Args&&... args) {
    At(LogLevel::Debug, format, std::forward<Args>(args)...);
}

template <typename... Args> void Info(fmt::format_string<Args...> format, Args&&... args) {
    At(LogLevel::Info, format, std::forward<Args>(args)...);
}

template <typename... Args> void Warn(fmt::format_string<Args...> format, Args&&... args) {
    At(LogLevel::Warn, format, std::forward<Args>(args)...);
}

template <typename... Args> void Error(fmt::format_string<Args...> format, Args&&... args) {
    At(LogLevel::Error, format, std::forward<Args>(args)...);
}

namespace Detail {
// Used by LogCapture: extra sinks on the logger, and silencing stderr while any capture asks.
void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
void ChangeStderrSilencers(int delta);
spdlog::level::level_enum ToSpdlog(LogLevel level);
} // namespace Detail

} // namespace Log
} // namespace Lumora::Engine
