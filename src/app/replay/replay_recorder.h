#pragma once

#include "app/replay/replay_format.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumora::App {

// Writes a replay (see replay_format.h) as a scenario runs: the header at once, then one line per
// answered scenario line, flushed as it goes so that a run cut short keeps what it played.
class ReplayRecorder {
public:
    ReplayRecorder(std::ostream& out, const std::vector<std::pair<std::string, std::int32_t>>& settings);

    void Record(std::string_view line, const nlohmann::json* command, const nlohmann::json& answer,
                std::optional<std::uint64_t> hash);
    // The closing line; a replay without it reads as cut short.
    void Finish();
    // Whether every line reached the stream.
    bool Good() const;

private:
    static std::string Dump(const nlohmann::json& value);
    void Write(const std::string& line);

    std::ostream& out_;
    std::size_t commands_ = 0;
};

// A load as a replay keeps it: the level ("Levels/N" or a file path) and the configuration (the
// built-in one when the load names none) inlined as documents, and the seed written out. A built-in
// level played standalone keeps its number as the document's id, as the path gave it. Any other
// command, and a load whose documents cannot be had, comes back as given.
nlohmann::json InlineLoadCommand(const nlohmann::json& command);

} // namespace Lumora::App
