#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace Lumora::App {

// A file of JSON lines written as they come, each flushed at once, so that a test or a bug report reads
// what happened up to the moment the program stopped, however it stopped.
class TraceFile {
public:
    // Throws std::runtime_error naming the file when it cannot be written.
    explicit TraceFile(const std::string& path);

    // A line that cannot be written is told once in the log; the game goes on.
    void Write(const nlohmann::json& line);

private:
    std::string path_;
    std::ofstream out_;
    bool failed_ = false;
};

} // namespace Lumora::App
