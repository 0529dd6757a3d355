/*
 * Parses untrusted JSON within a size and a depth limit and turns the library's failures into
 * JsonInputError with a readable message. Text taken from the document or from the library passes
 * through one escaping routine, which decodes UTF-8 strictly and limits the length, before it
 * enters a message. Size is checked before parsing, depth while containers open, and the line and
 * column are worked out only after a syntax error.
 */
#include "engine/json_limits.h"

#include <fmt/format.h>

#include <algorithm>

namespace Lumora::Engine {

JsonInputError::JsonInputError(Kind kind, const std::string& message, size_t byte, size_t line, size_t column)
    : std::runtime_error(message), _kind(kind), _byte(byte), _line(line), _column(column) {}

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when the bytes there are not one.
size_t Utf8SequenceLength(std::string_view text, size_t i, uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80
        // decodes to 0, below 0x80, and is refused.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Besides overlong forms this refuses values past the end of Unicode and surrogates, which
    // UTF-8 may not encode.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Embeddings, overrides and isolates: shown as they are, they would reorder the rest of the line, so
// that a message could read differently from what the document holds.
bool IsBidirectionalControl(uint32_t codePoint) {
    return (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

// Copies at most maxCharacters characters of text, escaping what a terminal or a log reader
// would take for something else; reports whether it had to cut.
std::string EscapeLimited(std::string_view text, size_t maxCharacters, bool escapeQuotes, bool& cut) {
    std::string out;
    size_t characters = 0;
    size_t i = 0;
    while (i < text.size() && characters < maxCharacters) {
        uint32_t codePoint = 0;
        const size_t length = Utf8SequenceLength(text, i, codePoint);
        // Just one byte is skipped, so a valid character right after a broken lead byte is still
        // read: E2 41 becomes \xE2 followed by A.
        if (length == 0) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[i]));
            ++i;
        } else if (codePoint == '\n') {
            out += "\\n";
            ++i;
        } else if (codePoint == '\r') {
            out += "\\r";
            ++i;
        } else if (codePoint == '\t') {
            out += "\\t";
            ++i;
        } else if (codePoint == '\\' && escapeQuotes) {
            out += "\\\\";
            ++i;
        } else if (codePoint == '"' && escapeQuotes) {
            out += "\\\"";
            ++i;
        } else if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0) || codePoint == 0x2028 ||
                   codePoint == 0x2029 || IsBidirectionalControl(codePoint)) {
            // Code points reaching this branch are at most 0x2069, so four digits are enough.
            out += fmt::format("\\u{:04X}", codePoint);
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
        ++characters;
    }
    // A text of exactly maxCharacters characters has been read to its end and does not count as
    // cut.
    cut = i < text.size();
    return out;
}

// nlohmann's messages carry their own prefix and may quote the token they stopped at.
std::string DetailOf(const nlohmann::json::exception& error) {
    std::string_view message = error.what();
    if (message.starts_with("[json.exception.")) {
        const size_t close = message.find("] ");
        if (close != std::string_view::npos) {
            message.remove_prefix(close + 2);
        }
    }
    if (message.starts_with("parse error")) {
        const size_t colon = message.find(": ");
        if (colon != std::string_view::npos) {
            message.remove_prefix(colon + 2);
        }
    }
    bool cut = false;
    std::string detail = EscapeLimited(message, 2 * MaxQuotedCharacters, false, cut);
    if (cut) {
        detail += "...";
    }
    return detail;
}

} // namespace

std::string QuoteForMessage(std::string_view text) {
    bool cut = false;
    // The dots go after the closing quote, so they cannot be mistaken for part of the quoted text.
    std::string quoted = "\"" + EscapeLimited(text, MaxQuotedCharacters, true, cut) + "\"";
    if (cut) {
        quoted += "...";
    }
    return quoted;
}

nlohmann::json ParseJsonBounded(std::string_view text, size_t maxBytes, int maxDepth) {
    using Kind = JsonInputError::Kind;
    if (text.size() > maxBytes) {
        throw JsonInputError(Kind::TooLarge, fmt::format("document is {} bytes, more than the {} allowed",
                                                         text.size(), maxBytes));
    }
    // The parser reports the depth a container opens at (0 for the top level); refusing there
    // keeps a hostile document from building a tree that copy, dump and == cannot walk.
    const auto limitDepth = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // With maxDepth 4, a container opening at depth 3 passes (3 + 1 = 4) and one opening at
        // depth 4 is refused. The exception is not an nlohmann one, so it leaves through the
        // handlers below untouched.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth + 1 > maxDepth) {
            throw JsonInputError(
                Kind::TooDeep,
                fmt::format("document nests objects and arrays deeper than the {} levels allowed", maxDepth));
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text.data(), text.data() + text.size(), limitDepth);
    } catch (const nlohmann::json::parse_error& error) {
        // An error at the end of the input may be reported past the last byte; the position is
        // held to one past it at most.
        const size_t byte = std::min(error.byte, text.size() + 1);
        size_t line = 1;
        size_t lineStart = 0;
        const size_t scanned = byte == 0 ? 0 : std::min(byte - 1, text.size());
        for (size_t i = 0; i < scanned; ++i) {
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        const size_t column = scanned - lineStart + 1;
        throw JsonInputError(Kind::Syntax,
                             fmt::format("invalid JSON at line {}, column {} (byte {}): {}", line, column,
                                         byte, DetailOf(error)),
                             byte, line, column);
    } catch (const nlohmann::json::out_of_range& error) {
        throw JsonInputError(Kind::NumberOutOfRange,
                             fmt::format("document holds a number out of range: {}", DetailOf(error)));
    } catch (const nlohmann::json::exception& error) {
        // The base class of the two exceptions above, so it has to be caught last.
        throw JsonInputError(Kind::Syntax, fmt::format("invalid JSON: {}", DetailOf(error)));
    }
}

} // namespace Lumora::Engine
