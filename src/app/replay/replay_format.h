#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace Lumora::App {

// A replay is a file of JSON lines, one object per line:
//   line 1   {"format":"lumora-replay","version":1,"settings":{"KEY":VALUE,...}}
//            the stored integers as they stood before the first command;
//   then     one line per scenario line, in order: {"command":{...}} (or {"text":"..."} for a line that
//            was not JSON) with what it left: "ok", "accepted" and "settled" where the answer has them,
//            "hash" (the board's hash in 16 hex digits, null while no board is there), "width" and
//            "cells" (the state's cells, null before a level has loaded);
//   last     {"end":true,"commands":N}, without which a replay reads as cut short.
// A "load" is kept with its level document and configuration inlined and its seed written out, so
// that a replay plays the same game however the files and built-in levels change afterwards.
inline constexpr const char* ReplayFormatName = "lumora-replay";
inline constexpr int ReplayFormatVersion = 1;

// Room for a scenario line (ScenarioRunner::MaxLineBytes) and the cells recorded with it.
inline constexpr std::size_t MaxReplayLineBytes = 9 * 1024 * 1024;
inline constexpr int MaxReplayLineDepth = 64;

// What one command left behind, as recorded and as replayed.
struct CommandOutcome {
    bool ok = false;
    std::optional<bool> accepted;
    std::optional<bool> settled;
    std::optional<std::uint64_t> hash;
    int width = 0;
    // The state's cells; null before a level has loaded.
    nlohmann::json cells;
};

// A replay that cannot be played as it stands: the 1-based line and why.
class ReplayFileError : public std::runtime_error {
public:
    ReplayFileError(std::size_t line, const std::string& why);
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

CommandOutcome OutcomeOfAnswer(const nlohmann::json& answer, std::optional<std::uint64_t> hash);
// Adds the outcome's fields to a replay line.
void WriteOutcome(const CommandOutcome& outcome, nlohmann::json& entry);
// Throws ReplayFileError naming the field that is missing or of the wrong kind.
CommandOutcome ReadOutcome(const nlohmann::json& entry, std::size_t line);

std::string HashText(std::uint64_t hash);

} // namespace Lumora::App
