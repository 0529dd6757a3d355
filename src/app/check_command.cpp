/*
 * Registers the check subcommand and carries it out. While parsing, CLI11 fills CheckOptions and
 * the callback rejects a command line that names no document. RunCheck then takes the
 * configurations first and the levels after them; CheckFile prints the findings for each and
 * reports whether it read, and a level that did goes on to CheckPassRate. The results are folded
 * into the exit status.
 */
#include "app/check_command.h"

#include "app/starting_moves_check.h"
#include "engine/file_read.h"
#include "game/common/configuration/game_configuration_reader.h"
#include "game/common/documents/document_error.h"
#include "game/common/documents/document_reader.h"
#include "game/common/level/level_reader.h"
#include "game/common/level/level_warnings.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace Lumora::App {

namespace {

using namespace Lumora::Game::Common;

enum class DocumentKind { Level, Configuration };

// Whether the document read cleanly; warnings and notes do not count against it.
bool CheckFile(const std::string& file, DocumentKind kind, std::ostream& out) {
    std::string text;
    try {
        text = Engine::ReadFileBounded(file, MaxDocumentBytes);
    } catch (const Engine::FileReadError& error) {
        out << file << ": " << error.what() << '\n';
        return false;
    }
    std::vector<std::string> notes;
    // Called only after a successful read, so a document that fails prints its errors without the
    // notes gathered up to then.
    const auto printNotes = [&] {
        for (const auto& note : notes) {
            out << file << ": note: " << note << '\n';
        }
    };
    try {
        if (kind == DocumentKind::Configuration) {
            // The configuration itself is dropped; what counts here is whether reading it throws.
            ReadGameConfiguration(text, &notes);
            out << file << ": ok\n";
            printNotes();
            return true;
        }
        const Level level = ReadLevel(text, &notes);
        out << file << ": ok\n";
        for (const auto& warning : FindLevelWarnings(level)) {
            out << file << ": warning: " << warning << '\n';
        }
        if (const auto noMove = FindStartingBoardWithoutMove(text)) {
            out << file << ": warning: " << *noMove << '\n';
        }
        printNotes();
        return true;
    } catch (const DocumentError& error) {
        // One error can carry several messages, and each gets its own line with the file's name in
        // front.
        for (const auto& message : error.messages()) {
            out << file << ": " << message << '\n';
        }
    }
    return false;
}

} // namespace

CLI::App& AddCheckCommand(CLI::App& app, CheckOptions& options) {
    CLI::App& command = *app.add_subcommand(
        "check", "Read level and configuration documents with the game's own reader and print every problem");
    // One file for each --config: a list option would otherwise take the level files after it too,
    // and read them as configurations.
    command
        .add_option("--config", options.configFiles, "A game configuration document to check (repeatable)")
        ->expected(1)
        ->allow_extra_args(false)
        ->take_all();
    command.add_option("files", options.levelFiles, "Level documents to check");
    AddPassRateOptions(command, options.passRate);
    // Holds options by reference, so the caller must keep that object alive until parsing is over.
    command.callback([&options]() {
        if (options.configFiles.empty() && options.levelFiles.empty()) {
            throw CLI::ValidationError("check", "name at least one level file or --config file");
        }
    });
    return command;
}

int RunCheck(const CheckOptions& options, std::ostream& out) {
    bool allRead = true;
    for (const auto& file : options.configFiles) {
        // CheckFile stands before allRead so that it runs even after an earlier failure. The other
        // way round, && would skip every file after the first bad one.
        allRead = CheckFile(file, DocumentKind::Configuration, out) && allRead;
    }
    for (const auto& file : options.levelFiles) {
        const bool read = CheckFile(file, DocumentKind::Level, out);
        // A level that did not read skips the pass rate. If the first of two levels fails, the
        // second is still checked in full and the result is 1.
        allRead = read && CheckPassRate(file, options.passRate, out) && allRead;
    }
    return allRead ? 0 : 1;
}

} // namespace Lumora::App
