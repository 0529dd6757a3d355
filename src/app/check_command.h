#pragma once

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
};

// `lumora check [--config FILE]... FILE...`: reads each document with the game's own reader.
CLI::App& AddCheckCommand(CLI::App& app, CheckOptions& options);

// Prints "FILE: ok", or each message of the reader as "FILE: message", then the warnings of a level
// that loads as "FILE: warning: ...". Returns 1 when any document failed, else 0.
int RunCheck(const CheckOptions& options, std::ostream& out);

} // namespace Lumora::App
