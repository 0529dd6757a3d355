/*
 * Sends the process's log lines through one spdlog logger whose first sink prints on stderr, while
 * further sinks come and go at run time. The shared LogState is built on first use, and its mutex
 * serialises writes, level changes and edits of the sink list. AddSink, RemoveSink, SetStderrLevel
 * and ChangeStderrSilencers end in UpdateLevels, which recomputes the logger's threshold and
 * mirrors it in an atomic. Enabled reads that atomic without the mutex, so an unwanted line costs
 * no lock.
 */
#include "engine/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace Lumora::Engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warn:
        return "warn";
    case LogLevel::Error:
        return "error";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast; it counts as an
    // error, as in ToSpdlog.
    return "error";
}

namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> stderrSink;
    std::shared_ptr<spdlog::logger> logger;
    LogLevel stderrLevel = LogLevel::Info;
    // A count and not a flag: with two silencing captures alive it is 2, and stderr stays off
    // until both have ended.
    int stderrSilencers = 0;
    std::atomic<int> lowestLevel{static_cast<int>(spdlog::level::info)};

    LogState() {
        stderrSink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        logger = std::make_shared<spdlog::logger>("lumora", stderrSink);
        logger->set_pattern("[%l] %v");
        // Trace is the lowest level, so each line is flushed as it is logged and none waits in a
        // buffer if the process dies.
        logger->flush_on(spdlog::level::trace);
        // register_logger throws when the name is taken, so a logger already registered under it
        // is dropped first.
        spdlog::drop("lumora");
        spdlog::register_logger(logger);
        UpdateLevels();
    }

    // Called with the mutex held: the logger lets through the lowest level any sink wants.
    void UpdateLevels() {
        stderrSink->set_level(stderrSilencers > 0 ? spdlog::level::off : Log::Detail::ToSpdlog(stderrLevel));
        // Off is the highest level and so the neutral start for a minimum. With stderr at info and
        // a capture at debug the logger gets debug, and stderr still skips debug lines by its own
        // level; with stderr silenced and no other sink it stays off.
        auto lowest = spdlog::level::off;
        for (const auto& sink : logger->sinks()) {
            lowest = std::min(lowest, sink->level());
        }
        logger->set_level(lowest);
        lowestLevel.store(static_cast<int>(lowest), std::memory_order_relaxed);
    }
};

// Global, as the log is the process's: nothing of a run is left to write during static destruction.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

namespace Log {

bool Enabled(LogLevel level) {
    // Relaxed order is enough, as the value guards no other data: a line racing with a level
    // change may be judged by either level.
    return static_cast<int>(Detail::ToSpdlog(level)) >= State().lowestLevel.load(std::memory_order_relaxed);
}

void Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.logger->log(Detail::ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
}

void WriteToStderr(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Calling the sink directly bypasses the level check the logger makes for each sink, so the
    // level is compared here.
    if (Detail::ToSpdlog(level) < Detail::ToSpdlog(state.stderrLevel)) {
        return;
    }
    // Straight to the sink: its own level is off while a capture silences it.
    const spdlog::details::log_msg message(state.logger->name(), Detail::ToSpdlog(level),
                                           spdlog::string_view_t(text.data(), text.size()));
    state.stderrSink->log(message);
    state.stderrSink->flush();
}

void SetStderrLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrLevel = level;
    state.UpdateLevels();
}

LogLevel StderrLevel() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.stderrLevel;
}

namespace Detail {

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warn:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::err;
}

void AddSink(std::shared_ptr<spdlog::sinks::sink> sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // spdlog does not lock the sink list itself; Write walks it under this same mutex.
    state.logger->sinks().push_back(std::move(sink));
    state.UpdateLevels();
}

void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto& sinks = state.logger->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    state.UpdateLevels();
}

void ChangeStderrSilencers(int delta) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrSilencers += delta;
    state.UpdateLevels();
}

} // namespace Detail
} // namespace Log
} // namespace Lumora::Engine
