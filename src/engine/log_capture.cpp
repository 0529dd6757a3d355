/*
 * Collects log lines in memory by attaching a sink to the shared logger for as long as a
 * LogCapture lives. The logger hands each line to sink_it_ on the writing thread, while Lines and
 * Take read the list under the same sink mutex. The constructor's AddSink and silencer count are
 * undone by the destructor, so stderr comes back once no silencing capture is left.
 */
#include "engine/log_capture.h"

#include <spdlog/sinks/base_sink.h>

#include <mutex>

namespace Lumora::Engine {

namespace {

LogLevel FromSpdlog(spdlog::level::level_enum level) {
    switch (level) {
    case spdlog::level::trace:
    case spdlog::level::debug:
        return LogLevel::Debug;
    case spdlog::level::info:
        return LogLevel::Info;
    case spdlog::level::warn:
        return LogLevel::Warn;
    default:
        return LogLevel::Error;
    }
}

} // namespace

class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogLine> Lines() {
        std::lock_guard lock(mutex_);
        return _lines;
    }

    std::vector<LogLine> Take() {
        std::lock_guard lock(mutex_);
        std::vector<LogLine> taken;
        // Emptying and handing over happen under one lock, so no line can slip in between and be
        // lost or returned twice.
        taken.swap(_lines);
        return taken;
    }

protected:
    // base_sink calls this with mutex_ already held, so it must not lock again. The payload is
    // only a view, hence the copy into a string.
    void sink_it_(const spdlog::details::log_msg& message) override {
        _lines.push_back(
            {FromSpdlog(message.level), std::string(message.payload.data(), message.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<LogLine> _lines;
};

LogCapture::LogCapture(LogLevel minLevel, StderrEcho echo)
    : _sink(std::make_shared<Sink>()), _silences(echo == StderrEcho::Silence) {
    // Must come before AddSink, which reads the sink's level to compute the logger's threshold.
    _sink->set_level(Log::Detail::ToSpdlog(minLevel));
    if (_silences) {
        Log::Detail::ChangeStderrSilencers(+1);
    }
    Log::Detail::AddSink(_sink);
}

LogCapture::~LogCapture() {
    Log::Detail::RemoveSink(_sink);
    if (_silences) {
        Log::Detail::ChangeStderrSilencers(-1);
    }
}

std::vector<LogLine> LogCapture::Lines() const {
    return _sink->Lines();
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : _sink->Lines()) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& line : _sink->Lines()) {
        if (line.level == level && line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<LogLine> LogCapture::Take() {
    return _sink->Take();
}

} // namespace Lumora::Engine
