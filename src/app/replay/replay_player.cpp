/*
 * Reads a replay into memory and plays it again, comparing each command's outcome with the
 * recorded one. ReadReplay checks the form of the whole file first and throws ReplayFileError with
 * the line at fault. PlayReplayInto then restores the stored settings, hands the commands to a
 * ScenarioRunner in order and stops at the first one whose outcome differs. A difference is no
 * exception: it comes back as lines of the ReplayReport. PlayReplay does the same for a whole
 * replay in a runner of its own.
 */
#include "app/replay/replay_player.h"

#include "app/bounded_line.h"
#include "app/scenario/scenario_runner.h"
#include "engine/json_limits.h"
#include "game/common/configuration/game_configuration_reader.h"
#include "game/common/documents/document_error.h"
#include "game/common/level/level_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <istream>
#include <streambuf>

namespace Lumora::App {

using Json = nlohmann::json;

namespace {

// Cells listed for one command before the rest are only counted.
constexpr std::size_t MaxCellsShown = 20;

// A value of the file or of the run, cut to the length a message quotes.
std::string Shown(const Json& value) {
    // Bytes that are not valid UTF-8 are replaced, because dump() would otherwise throw while a
    // message is being made.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > Engine::MaxQuotedCharacters) {
        text.resize(Engine::MaxQuotedCharacters);
        text += "...";
    }
    return text;
}

// Puts all the messages of one error on a single line, separated by "; ".
std::string Joined(const Game::Common::DocumentError& error) {
    std::string text;
    for (const auto& message : error.messages()) {
        text += text.empty() ? "" : "; ";
        text += message;
    }
    return text;
}

// A load recorded as played must still read: a rule or format change that refuses its documents is
// said as such, not as a difference of boards.
void CheckLoadDocuments(const Json& command, std::size_t line) {
    // Other commands carry no documents to check. For a load, only a level or configuration given
    // inline as an object is read here, and the result is dropped: the runner reads it again when
    // the load is played.
    if (command.value("cmd", Json()) != "load") {
        return;
    }
    if (const auto level = command.find("level"); level != command.end() && level->is_object()) {
        try {
            (void)Game::Common::ReadLevel(level->dump());
        } catch (const Game::Common::DocumentError& error) {
            throw ReplayFileError(line, "the level of this load no longer reads: " + Joined(error));
        }
    }
    if (const auto config = command.find("config"); config != command.end() && config->is_object()) {
        try {
            (void)Game::Common::ReadGameConfiguration(config->dump());
        } catch (const Game::Common::DocumentError& error) {
            throw ReplayFileError(line, "the configuration of this load no longer reads: " + Joined(error));
        }
    }
}

// Turns one line into a JSON object within the size and depth limits, and gives parser errors the
// line number they lack.
Json ParseLine(const std::string& text, std::size_t line) {
    try {
        Json value = Engine::ParseJsonBounded(text, MaxReplayLineBytes, MaxReplayLineDepth);
        if (!value.is_object()) {
            // Thrown inside the try block, yet it keeps its own wording: the handler below takes
            // only the parser's error type.
            throw ReplayFileError(line, "a replay line must be a JSON object");
        }
        return value;
    } catch (const Engine::JsonInputError& error) {
        throw ReplayFileError(line, std::string("not JSON: ") + error.what());
    }
}

// Checks the format name before the version, so that some other JSON file is called "not a replay"
// rather than a replay of a wrong version. The settings are added to the replay as they pass.
void ReadHeader(const Json& header, Replay& replay) {
    if (header.value("format", Json()) != ReplayFormatName) {
        throw ReplayFileError(
            1, fmt::format("not a replay: the first line must name \"format\": \"{}\"", ReplayFormatName));
    }
    const auto version = header.find("version");
    if (version == header.end() || !version->is_number_integer()) {
        throw ReplayFileError(1, "the header lacks \"version\", a whole number");
    }
    if (version->get<std::int64_t>() != ReplayFormatVersion) {
        throw ReplayFileError(1, fmt::format("replay version {} cannot be read; this lumora reads version {}",
                                             Shown(*version), ReplayFormatVersion));
    }
    const auto settings = header.find("settings");
    if (settings == header.end() || !settings->is_object()) {
        throw ReplayFileError(1, "the header lacks \"settings\", the stored integers at the start");
    }
    for (const auto& [key, value] : settings->items()) {
        // The range is checked on the 64-bit value before the cast narrows it: 2147483647 is kept,
        // while 2147483648 is refused instead of wrapping to a negative number.
        if (!value.is_number_integer() || value.get<std::int64_t>() < INT32_MIN ||
            value.get<std::int64_t>() > INT32_MAX) {
            throw ReplayFileError(1, fmt::format("stored setting {} must be a 32-bit whole number",
                                                 Engine::QuoteForMessage(key)));
        }
        replay.settings.emplace_back(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
    }
}

// Reads one command line with its recorded outcome. If a line has both "command" and "text", the
// command is taken and the text is ignored.
ReplayEntry ReadEntry(const Json& value, std::size_t line) {
    ReplayEntry entry;
    entry.line = line;
    if (const auto command = value.find("command"); command != value.end()) {
        entry.command = *command;
    } else if (const auto text = value.find("text"); text != value.end() && text->is_string()) {
        entry.text = text->get<std::string>();
    } else {
        throw ReplayFileError(line, "the line holds neither \"command\" nor the \"text\" of a line");
    }
    entry.recorded = ReadOutcome(value, line);
    // A load that was refused when recorded is expected to be refused again, so its documents need
    // not read. This needs the recorded outcome, which is why it comes after ReadOutcome.
    if (entry.command && entry.recorded.ok) {
        CheckLoadDocuments(*entry.command, line);
    }
    return entry;
}

// Turns a place in the flat list into column and row, the list running row by row: index 10 at
// width 9 is cell (1, 1). The width must not be 0.
std::string CellName(std::size_t index, int width) {
    const auto columns = static_cast<std::size_t>(width);
    return fmt::format("cell ({}, {})", index % columns, index / columns);
}

// Keeps a missing answer, "none", apart from a false one in the messages.
std::string Flag(const std::optional<bool>& value) {
    return value ? (*value ? "true" : "false") : "none";
}

// The row count follows from the list: 63 cells at width 9 read as "9 x 7". The test for width 0
// avoids a division by zero.
std::string BoardSize(const CommandOutcome& outcome) {
    if (outcome.cells.is_null()) {
        return "no board";
    }
    const auto width = static_cast<std::size_t>(outcome.width);
    return fmt::format("{} x {}", width, width == 0 ? 0 : outcome.cells.size() / width);
}

// How the replayed outcome differs from the recorded one, a line each; empty when they agree.
std::vector<std::string> Differences(const CommandOutcome& recorded, const CommandOutcome& replayed,
                                     const Json& answer) {
    std::vector<std::string> lines;
    if (recorded.ok != replayed.ok) {
        std::string line = fmt::format("  ok: recorded {}, replayed {}", recorded.ok, replayed.ok);
        // The recording holds no error text, so the reason comes from the new answer.
        if (const auto error = answer.find("error"); error != answer.end()) {
            line += " (" + Shown(*error) + ")";
        }
        lines.push_back(std::move(line));
    }
    if (recorded.accepted != replayed.accepted) {
        lines.push_back(fmt::format("  accepted: recorded {}, replayed {}", Flag(recorded.accepted),
                                    Flag(replayed.accepted)));
    }
    if (recorded.settled != replayed.settled) {
        lines.push_back(fmt::format("  settled: recorded {}, replayed {}", Flag(recorded.settled),
                                    Flag(replayed.settled)));
    }
    bool cellsMatch = true;
    // Cells are compared one by one only when both boards have the same shape. The width counts as
    // well as the size, since 9 x 7 and 7 x 9 both have 63 cells. Null is tested apart because the
    // size of a JSON null is 0, the same as that of an empty list.
    if (recorded.cells.is_null() != replayed.cells.is_null() || recorded.width != replayed.width ||
        recorded.cells.size() != replayed.cells.size()) {
        cellsMatch = false;
        lines.push_back(
            fmt::format("  board: recorded {}, replayed {}", BoardSize(recorded), BoardSize(replayed)));
    } else if (!recorded.cells.is_null()) {
        std::size_t differing = 0;
        for (std::size_t i = 0; i < recorded.cells.size(); ++i) {
            if (recorded.cells[i] == replayed.cells[i]) {
                continue;
            }
            cellsMatch = false;
            // Counting goes on after the limit is reached, so the rest can be summed up: with 25
            // differing cells, 20 are listed and the last line says 5 more.
            if (++differing <= MaxCellsShown) {
                lines.push_back(fmt::format("  {}: recorded {}, replayed {}", CellName(i, recorded.width),
                                            Shown(recorded.cells[i]), Shown(replayed.cells[i])));
            }
        }
        if (differing > MaxCellsShown) {
            lines.push_back(fmt::format("  ... and {} more cells", differing - MaxCellsShown));
        }
    }
    if (recorded.hash != replayed.hash) {
        const auto text = [](const std::optional<std::uint64_t>& hash) {
            return hash ? HashText(*hash) : std::string("none");
        };
        std::string line =
            fmt::format("  hash: recorded {}, replayed {}", text(recorded.hash), text(replayed.hash));
        // With every cell equal, the difference must lie in something the hash covers besides the
        // cells, so the message points there.
        if (cellsMatch && !recorded.cells.is_null()) {
            line += " (the cells agree: the score, the limit or the counts of the goals differ)";
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

// Reads the lines in their fixed order: header, commands, closing line. Three commands make a file
// of five lines whose last says "commands":3. Any fault throws, so a caller never gets part of a
// replay.
Replay ReadReplay(std::istream& in) {
    Replay replay;
    std::string text;
    std::size_t line = 0;
    bool ended = false;
    while (true) {
        const LineRead read = ReadBoundedLine(in, text, MaxReplayLineBytes);
        if (read == LineRead::End) {
            break;
        }
        // Counted only after the end of input is ruled out, so that after the loop this is the
        // number of the last line read, or 0 for an empty file.
        ++line;
        if (read == LineRead::TooLong) {
            throw ReplayFileError(
                line, fmt::format("longer than the {} bytes a replay line may hold", MaxReplayLineBytes));
        }
        // Tested before parsing, so anything after the closing line is refused whatever it holds.
        if (ended) {
            throw ReplayFileError(line, "a line after the closing line");
        }
        const Json value = ParseLine(text, line);
        if (line == 1) {
            ReadHeader(value, replay);
            continue;
        }
        if (value.contains("end")) {
            const auto commands = value.find("commands");
            // The count must match the entries read so far, which catches a line lost or added in
            // the middle even though the closing line is there. A negative or fractional count
            // fails the unsigned test.
            if (commands == value.end() || !commands->is_number_unsigned() ||
                commands->get<std::uint64_t>() != replay.entries.size()) {
                throw ReplayFileError(line, fmt::format("the closing line does not count the {} commands "
                                                        "before it: commands are missing or added",
                                                        replay.entries.size()));
            }
            ended = true;
            continue;
        }
        replay.entries.push_back(ReadEntry(value, line));
    }
    if (line == 0) {
        throw ReplayFileError(1, "the file is empty, not a replay");
    }
    // A file that breaks off between two lines is still valid JSON on each line; only the missing
    // closing line shows it.
    if (!ended) {
        throw ReplayFileError(line, fmt::format("the replay stops after {} commands without its closing "
                                                "line: it is cut short",
                                                replay.entries.size()));
    }
    return replay;
}

// Uses a fresh runner, so nothing from an earlier game can affect the comparison. Fast forward is
// set before the first command so that it applies to the whole replay.
ReplayReport PlayReplay(const Replay& replay, bool fastForward) {
    ScenarioRunner runner;
    runner.SetFastForward(fastForward);
    return PlayReplayInto(runner, replay, replay.entries.size());
}

// Plays the first commands of the replay, at most as many as it has, and leaves the runner as the
// last one played left it, which lets a caller go on from there or draw the board. A count of 0
// restores the settings, plays nothing and counts as a match.
ReplayReport PlayReplayInto(ScenarioRunner& runner, const Replay& replay, std::size_t commands) {
    ReplayReport report;
    commands = std::min(commands, replay.entries.size());
    for (const auto& [key, value] : replay.settings) {
        const Json answer = runner.Handle({{"cmd", "set"}, {"key", key}, {"value", value}});
        if (!answer.value("ok", false)) {
            report.lines.push_back(fmt::format("line 1: stored setting {} cannot be set: {}",
                                               Engine::QuoteForMessage(key), Shown(answer["error"])));
            return report;
        }
    }
    std::optional<std::uint64_t> lastHash;
    for (std::size_t i = 0; i < commands; ++i) {
        const ReplayEntry& entry = replay.entries[i];
        const Json answer =
            entry.command ? runner.Handle(*entry.command) : Json::parse(runner.HandleLine(entry.text));
        // The hash is taken right after the command, before the next one can change the board.
        const CommandOutcome replayed = OutcomeOfAnswer(answer, runner.BoardHash());
        const auto differences = Differences(entry.recorded, replayed, answer);
        if (!differences.empty()) {
            report.lines.push_back(fmt::format("line {}: command {} {} differs from the recording",
                                               entry.line, i + 1,
                                               entry.command ? Shown(*entry.command) : Shown(entry.text)));
            report.lines.insert(report.lines.end(), differences.begin(), differences.end());
            return report;
        }
        // A command that leaves no board does not clear the hash, so the summary shows the last
        // one there was, or "none" if there was never a board.
        if (replayed.hash) {
            lastHash = replayed.hash;
        }
    }
    // Reached only when every command played has agreed; the earlier returns leave this flag
    // untouched.
    report.matched = true;
    report.lines.push_back(fmt::format("{} commands replayed; every result and board matches the recording "
                                       "(last board hash {})",
                                       commands, lastHash ? HashText(*lastHash) : "none"));
    return report;
}

} // namespace Lumora::App
