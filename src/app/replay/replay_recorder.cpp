/*
 * Turns a running scenario into a replay stream that stands on its own. The constructor writes a
 * header with the settings, Record writes one JSON line per answered command, and Finish closes
 * with the count, so they must come in that order. A successful load first passes through
 * InlineLoadCommand, which replaces references to level and configuration by the documents
 * themselves. Lines are assembled by hand because a JSON object would sort its keys.
 */
#include "app/replay/replay_recorder.h"

#include "engine/file_read.h"
#include "engine/json_limits.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "game/common/documents/document_reader.h"
#include "game/common/level/level.h"

#include <fmt/format.h>

#include <ostream>

namespace Lumora::App {

using Json = nlohmann::json;

namespace {

// Missing text and text the bounded parser refuses both end as nullopt, so the caller has a single
// failure to handle.
std::optional<Json> ParseDocument(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    try {
        return Engine::ParseJsonBounded(*text, Game::Common::MaxDocumentBytes,
                                        Game::Common::MaxDocumentDepth);
    } catch (const Engine::JsonInputError&) {
        return std::nullopt;
    }
}

std::optional<std::string> ReadLevelFile(const std::string& path) {
    try {
        return Engine::ReadFileBounded(path, Game::Common::MaxDocumentBytes);
    } catch (const Engine::FileReadError&) {
        return std::nullopt;
    }
}

} // namespace

Json InlineLoadCommand(const Json& command) {
    if (!command.is_object() || command.value("cmd", Json()) != "load") {
        return command;
    }
    // Changes go to a copy, so each failure below can still return the command untouched rather
    // than half inlined.
    Json inlined = command;
    const auto level = command.find("level");
    if (level != command.end() && level->is_string()) {
        const std::string path = level->get<std::string>();
        const bool builtIn = path.rfind("Levels/", 0) == 0;
        auto document = ParseDocument(builtIn ? Engine::Resources::LoadText(path) : ReadLevelFile(path));
        if (!document || !document->is_object()) {
            return command;
        }
        // The path is gone once the document takes its place, so the id it gave is stored in the
        // document, over any id already there. A load with a host keeps the document as it is.
        if (builtIn && !command.contains("host")) {
            (*document)["id"] = Game::Common::Level::GetLevelIdFromPath(path);
        }
        inlined["level"] = std::move(*document);
    }
    if (!command.contains("config")) {
        auto configuration = ParseDocument(Engine::Resources::LoadText("game_configuration"));
        if (!configuration) {
            return command;
        }
        inlined["config"] = std::move(*configuration);
    }
    // Writing out the default keeps the replay on the same seed even if that constant changes
    // later.
    if (!command.contains("seed")) {
        inlined["seed"] = Engine::Random::DefaultGameSeed;
    }
    return inlined;
}

ReplayRecorder::ReplayRecorder(std::ostream& out,
                               const std::vector<std::pair<std::string, std::int32_t>>& settings)
    : out_(out) {
    Json stored = Json::object();
    for (const auto& [key, value] : settings) {
        stored[key] = value;
    }
    Write(fmt::format("{{\"format\":\"{}\",\"version\":{},\"settings\":{}}}", ReplayFormatName,
                      ReplayFormatVersion, Dump(stored)));
}

void ReplayRecorder::Record(std::string_view line, const Json* command, const Json& answer,
                            std::optional<std::uint64_t> hash) {
    Json outcomeFields = Json::object();
    const CommandOutcome outcome = OutcomeOfAnswer(answer, hash);
    WriteOutcome(outcome, outcomeFields);
    // The command first and the cells last, so that a reader of the file sees the command at the
    // start of its line: the object's own order is alphabetical.
    std::string text = "{";
    if (command == nullptr) {
        text += "\"text\":" + Dump(std::string(line));
    } else {
        // A load that failed is kept as it was given: played again it fails again, or is noticed.
        text += "\"command\":" + Dump(outcome.ok ? InlineLoadCommand(*command) : *command);
    }
    // A field the outcome lacks is skipped: with only ok and settled present, the line gains
    // ,"ok":true,"settled":true and nothing else.
    for (const char* field : {"ok", "accepted", "settled", "hash", "width", "cells"}) {
        if (const auto value = outcomeFields.find(field); value != outcomeFields.end()) {
            text += ",\"" + std::string(field) + "\":" + Dump(*value);
        }
    }
    Write(text + "}");
    ++commands_;
}

void ReplayRecorder::Finish() {
    // The header is not counted: after three Record calls this writes {"end":true,"commands":3}.
    Write(fmt::format("{{\"end\":true,\"commands\":{}}}", commands_));
}

bool ReplayRecorder::Good() const {
    // A stream keeps its error state, so one check after Finish covers the earlier writes too.
    return out_.good();
}

// An indent of -1 gives compact text with line breaks in strings escaped, which keeps each record
// on a single line.
std::string ReplayRecorder::Dump(const Json& value) {
    // A line that was not JSON may hold bytes that are not UTF-8; they are kept as replacement characters.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void ReplayRecorder::Write(const std::string& line) {
    out_ << line << '\n';
    out_.flush();
}

} // namespace Lumora::App
