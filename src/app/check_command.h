#pragma once

#include "app/pass_rate_check.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace Lumora::App {

struct CheckOptions {
    std::vector<std::string> configFiles;
    std::vector<std::string> levelFiles;
    PassRateCheckOptions passRate;
};

// `lumora check [--config FILE]... FILE...`: reads each document with the game's own reader.
CLI::App& AddCheckCommand(CLI::App& app, CheckOptions& options);

// Prints "FILE: ok", or each message of the reader as "FILE: message", then the warnings of a level
// that loads as "FILE: warning: ...", then, for a document that loads, each key the reader ignored as
// "FILE: note: unknown key "KEY" at PLACE"; with --simulate, the level's greedy pass rate (see
// pass_rate_check.h). Returns 1 when any document failed or a pass rate missed its band, else 0.
int RunCheck(const CheckOptions& options, std::ostream& out);

} // namespace Lumora::App
