/*
 * Gives the command line its replay subcommand and runs it: the file is opened, read and checked
 * as a whole, then played, with each message prefixed by the file name.
 */
#include "app/replay_command.h"

#include "app/replay/replay_player.h"
#include "engine/json_limits.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <ostream>

namespace Lumora::App {

CLI::App& AddReplayCommand(CLI::App& app, ReplayOptions& options) {
    CLI::App& command =
        *app.add_subcommand("replay", "Play a replay recorded by `lumora script --record` and compare it");
    command.add_option("file", options.file, "The replay file")->required();
    return command;
}

int RunReplay(const ReplayOptions& options, std::ostream& out) {
    const std::string& file = options.file;
    std::error_code error;
    // The error_code overload answers false instead of throwing when a path cannot be examined, so
    // a missing file falls through to the open below and gets that message.
    if (std::filesystem::is_directory(file, error)) {
        out << file << ": " << Engine::QuoteForMessage(file) << " is a directory, not a replay\n";
        return 1;
    }
    // Binary mode hands the reader the bytes as stored, without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out << file << ": cannot open " << Engine::QuoteForMessage(file) << '\n';
        return 1;
    }
    Replay replay;
    try {
        replay = ReadReplay(in);
    } catch (const ReplayFileError& problem) {
        out << file << ": " << problem.what() << '\n';
        return 1;
    }
    const ReplayReport report = PlayReplay(replay);
    for (const auto& line : report.lines) {
        out << file << ": " << line << '\n';
    }
    return report.matched ? 0 : 1;
}

} // namespace Lumora::App
