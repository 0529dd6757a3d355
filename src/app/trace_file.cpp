#include "app/trace_file.h"

#include "engine/json_limits.h"
#include "engine/log.h"

#include <stdexcept>

namespace Lumora::App {

TraceFile::TraceFile(const std::string& path) : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) {
        throw std::runtime_error("the trace file " + Engine::QuoteForMessage(path) + " cannot be written");
    }
}

void TraceFile::Write(const nlohmann::json& line) {
    // Texts from the game (log lines) may hold anything: never let one stop the trace.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
    if (!out_ && !failed_) {
        failed_ = true;
        Engine::Log::Warn("The trace file {} cannot be written any further; the game goes on without it",
                          Engine::QuoteForMessage(path_));
    }
}

} // namespace Lumora::App
