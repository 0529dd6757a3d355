/*
 * Converts what a command left behind between three forms: the runner's JSON answer, a
 * CommandOutcome, and the fields of a replay line. Recording goes from OutcomeOfAnswer to
 * WriteOutcome, and reading back goes through ReadOutcome, which is strict and names the line at
 * fault. An outcome must survive this round trip unchanged, because replaying compares the
 * recorded one with a fresh one field by field.
 */
#include "app/replay/replay_format.h"

#include <fmt/format.h>

#include <charconv>

namespace Lumora::App {

using Json = nlohmann::json;

ReplayFileError::ReplayFileError(std::size_t line, const std::string& why)
    : std::runtime_error(fmt::format("line {}: {}", line, why)), line_(line) {}

// Pads with zeros to 16 digits, the only length ReadHash takes: 255 becomes "00000000000000ff".
std::string HashText(std::uint64_t hash) {
    return fmt::format("{:016x}", hash);
}

// An "accepted" or "settled" that is absent or no boolean stays empty, which is kept apart from
// false. Without cells the width stays 0 and the cells stay null.
CommandOutcome OutcomeOfAnswer(const Json& answer, std::optional<std::uint64_t> hash) {
    CommandOutcome outcome;
    outcome.ok = answer.value("ok", false);
    if (const auto accepted = answer.find("accepted"); accepted != answer.end() && accepted->is_boolean()) {
        outcome.accepted = accepted->get<bool>();
    }
    if (const auto settled = answer.find("settled"); settled != answer.end() && settled->is_boolean()) {
        outcome.settled = settled->get<bool>();
    }
    outcome.hash = hash;
    if (const auto state = answer.find("state"); state != answer.end() && state->contains("cells")) {
        outcome.cells = (*state)["cells"];
        outcome.width = state->value("width", 0);
    }
    return outcome;
}

void WriteOutcome(const CommandOutcome& outcome, Json& entry) {
    entry["ok"] = outcome.ok;
    if (outcome.accepted) {
        entry["accepted"] = *outcome.accepted;
    }
    if (outcome.settled) {
        entry["settled"] = *outcome.settled;
    }
    // The hash and the cells are written even when null, since ReadOutcome refuses a line without
    // them; the width is written only beside cells.
    entry["hash"] = outcome.hash ? Json(HashText(*outcome.hash)) : Json(nullptr);
    if (!outcome.cells.is_null()) {
        entry["width"] = outcome.width;
    }
    entry["cells"] = outcome.cells;
}

namespace {

// An absent field is an empty answer, but a present one of another kind, null included, is an
// error.
std::optional<bool> ReadOptionalBool(const Json& entry, const char* field, std::size_t line) {
    const auto value = entry.find(field);
    if (value == entry.end()) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        throw ReplayFileError(line, fmt::format("\"{}\" must be true or false", field));
    }
    return value->get<bool>();
}

std::uint64_t ReadHash(const Json& value, std::size_t line) {
    // Anything but a string becomes empty text and so fails the length check below.
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    std::uint64_t hash = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hash, 16);
    // Sixteen hexadecimal digits fill exactly 64 bits, so the length check also rules out
    // overflow. Checking the end refuses text with a stray character such as "0x".
    if (text.size() != 16 || error != std::errc() || end != text.data() + text.size()) {
        throw ReplayFileError(line, "\"hash\" must be 16 hexadecimal digits or null");
    }
    return hash;
}

} // namespace

CommandOutcome ReadOutcome(const Json& entry, std::size_t line) {
    CommandOutcome outcome;
    const auto ok = ReadOptionalBool(entry, "ok", line);
    if (!ok) {
        throw ReplayFileError(line, "the line lacks \"ok\", whether the command succeeded");
    }
    outcome.ok = *ok;
    outcome.accepted = ReadOptionalBool(entry, "accepted", line);
    outcome.settled = ReadOptionalBool(entry, "settled", line);
    const auto hash = entry.find("hash");
    if (hash == entry.end()) {
        throw ReplayFileError(line, "the line lacks \"hash\", the board's hash after the command");
    }
    if (!hash->is_null()) {
        outcome.hash = ReadHash(*hash, line);
    }
    const auto cells = entry.find("cells");
    if (cells == entry.end()) {
        throw ReplayFileError(line, "the line lacks \"cells\", the board's cells after the command");
    }
    if (!cells->is_null()) {
        if (!cells->is_array()) {
            throw ReplayFileError(line, "\"cells\" must be a list of cells or null");
        }
        const auto width = entry.find("width");
        // The tests run from left to right, so the width is known to be at least 1 before it
        // divides. 63 cells at width 9 make 7 rows and pass; at width 8 there are 7 left over and
        // the line is refused.
        if (width == entry.end() || !width->is_number_integer() || width->get<std::int64_t>() < 1 ||
            width->get<std::int64_t>() > 4096 ||
            cells->size() % static_cast<std::size_t>(width->get<std::int64_t>()) != 0) {
            throw ReplayFileError(line, "\"width\" must be a whole number of columns that divides the cells");
        }
        outcome.width = static_cast<int>(width->get<std::int64_t>());
        outcome.cells = *cells;
    }
    return outcome;
}

} // namespace Lumora::App
