/*
 * Runs one scenario from a file or standard input with its answers on standard output.
 * AddScriptCommand binds the command line to a ScriptOptions, which RunScript reads once parsing
 * is over. RunScript opens the input, the stored settings, crash reporting and the replay file in
 * that order, and returns 1 with a message on standard error at the first that fails. During the
 * run the replay recorder is fed through an observer set on the runner.
 */
#include "app/script_command.h"

#include "app/crash_reporting.h"
#include "app/replay/replay_recorder.h"
#include "app/scenario/scenario_runner.h"
#include "engine/crash_reporter.h"
#include "engine/file_key_value_store.h"
#include "engine/json_limits.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace Lumora::App {

// The parser holds references into `options` and fills them while it parses, so the object must
// outlive the parse.
CLI::App& AddScriptCommand(CLI::App& app, ScriptOptions& options) {
    CLI::App& script =
        *app.add_subcommand("script", "Run a headless scenario: JSON lines in, JSON lines out");
    script.add_option("--data-dir", options.dataDirectory,
                      "Folder of the stored settings (default: in memory)");
    script.add_option("file", options.file, "Scenario file (default: standard input)");
    script.add_option("--record", options.recordFile,
                      "Write a replay of the run to this file, to be played by `lumora replay`");
    // An empty group name keeps the flag out of the help text.
    script.add_flag("--test-forced-abort", options.forcedAbortAfterRun)->group("");
    return script;
}

int RunScript(const ScriptOptions& options) {
    std::ifstream file;
    if (!options.file.empty()) {
        // A directory opens as a stream and reads as empty: refuse it rather than answer nothing.
        std::error_code error;
        // With an error_code the check does not throw: a path that does not exist gives false here
        // and is reported by the failed open below.
        if (std::filesystem::is_directory(options.file, error)) {
            std::cerr << "lumora script: " << Engine::QuoteForMessage(options.file)
                      << " is a directory, not a scenario file\n";
            return 1;
        }
        file.open(options.file, std::ios::binary);
        if (!file) {
            std::cerr << "lumora script: cannot open " << options.file << '\n';
            return 1;
        }
    }
    std::unique_ptr<ScenarioRunner> runner;
    try {
        // The settings are opened before crash reporting starts, so a data directory held by
        // another process is refused before crash reports are set up in it.
        runner = std::make_unique<ScenarioRunner>(options.dataDirectory);
    } catch (const Engine::FileStoreInUseError&) {
        std::cerr << "lumora script: the data directory " << Engine::QuoteForMessage(options.dataDirectory)
                  << " is in use by another process; end it or give another --data-dir\n";
        return 1;
    }
    std::unique_ptr<Engine::CrashReporter> crashReporter;
    try {
        crashReporter = StartCrashReporting(options.dataDirectory);
    } catch (const std::runtime_error& error) {
        std::cerr << "lumora script: no crash reports can be kept in the data directory: " << error.what()
                  << '\n';
        return 1;
    }
    std::ofstream recordFile;
    std::unique_ptr<ReplayRecorder> recorder;
    if (!options.recordFile.empty()) {
        recordFile.open(options.recordFile, std::ios::binary | std::ios::trunc);
        if (!recordFile) {
            std::cerr << "lumora script: cannot write the replay "
                      << Engine::QuoteForMessage(options.recordFile) << '\n';
            return 1;
        }
        // The settings as they stand before the first command, not as a first start seeds them.
        recorder = std::make_unique<ReplayRecorder>(recordFile, runner->StoredSettings());
        // The observer has to be in place before Run, or the first commands would be missing from
        // the replay. It holds the recorder and the runner by reference, so both must live until
        // the run is over.
        runner->SetAnswerObserver([&recorder, &runner](std::string_view line, const nlohmann::json* command,
                                                       const nlohmann::json& answer) {
            recorder->Record(line, command, answer, runner->BoardHash());
        });
    }
    int status = runner->Run(options.file.empty() ? std::cin : file, std::cout);
    if (recorder) {
        recorder->Finish();
        // Closing flushes what is still buffered, so a full disk may show only here; the stream is
        // therefore checked after the close.
        recordFile.close();
        if (!recorder->Good() || !recordFile) {
            std::cerr << "lumora script: the replay " << Engine::QuoteForMessage(options.recordFile)
                      << " could not be written in full\n";
            status = 1;
        }
    }
    if (options.forcedAbortAfterRun) {
        // std::abort flushes no streams, so the answers are pushed out first. The replay is
        // already closed by now.
        std::cout.flush();
        if (crashReporter) {
            crashReporter->ForceAbort("--test-forced-abort");
        }
        // Reached without a crash reporter too, so the flag ends the process either way.
        std::abort();
    }
    return status;
}

} // namespace Lumora::App
