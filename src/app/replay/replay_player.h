#pragma once

#include "app/replay/replay_format.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Lumora::App {

class ScenarioRunner;

// One recorded scenario line: the command (or the text of a line that was not JSON) and what it left.
struct ReplayEntry {
    std::size_t line = 0;
    std::optional<nlohmann::json> command;
    std::string text;
    CommandOutcome recorded;
};

struct Replay {
    std::vector<std::pair<std::string, std::int32_t>> settings;
    std::vector<ReplayEntry> entries;
};

// Reads a whole replay and checks it before anything is played: its header and version, every line,
// the closing line, and that each inlined level and configuration still reads. Throws ReplayFileError
// with the line and why.
Replay ReadReplay(std::istream& in);

struct ReplayReport {
    bool matched = false;
    // The summary when everything matched; else the first command that differs, and how.
    std::vector<std::string> lines;
};

// Plays the replay in a fresh run whose stored settings are the recorded ones, and stops at the first
// command whose result, board hash or cells differ from the recording.
// With `fastForward` the games jump over the frames in which nothing is due, which must change nothing.
ReplayReport PlayReplay(const Replay& replay, bool fastForward = false);
// The same for the replay's first `commands` commands (at most all of them), played into `runner`, a
// fresh one, which is left as they left it.
ReplayReport PlayReplayInto(ScenarioRunner& runner, const Replay& replay, std::size_t commands);

} // namespace Lumora::App
