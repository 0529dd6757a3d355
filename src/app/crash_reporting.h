#pragma once

#include <memory>
#include <string>

namespace Lumora::Engine {
class CrashReporter;
}

namespace Lumora::App {

// Crash reports for a command, into the data directory given on its command line or else the per-user
// one. A given directory whose reports folder cannot be made throws std::runtime_error (the command
// refuses to run); the per-user one only costs the reports, with a warning, and gives null.
std::unique_ptr<Engine::CrashReporter> StartCrashReporting(const std::string& dataDirectoryOption);

} // namespace Lumora::App
