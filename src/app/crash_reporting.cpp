/*
 * Picks the directory for the crash reporter; an exception for a given directory reaches the
 * caller, one for the default is caught here.
 */
#include "app/crash_reporting.h"

#include "engine/crash_reporter.h"
#include "engine/log.h"
#include "engine/settings.h"

#include <stdexcept>

namespace Lumora::App {

std::unique_ptr<Engine::CrashReporter> StartCrashReporting(const std::string& dataDirectoryOption) {
    if (!dataDirectoryOption.empty()) {
        return std::make_unique<Engine::CrashReporter>(dataDirectoryOption);
    }
    // Also covers the lookup of the default directory, not just the reporter's construction.
    try {
        return std::make_unique<Engine::CrashReporter>(Engine::DefaultDataDirectory());
    } catch (const std::runtime_error& error) {
        Engine::Log::Warn("No crash reports in this run: {}", error.what());
        return nullptr;
    }
}

} // namespace Lumora::App
