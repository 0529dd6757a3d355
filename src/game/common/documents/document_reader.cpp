/*
 * Turns JSON values into typed fields and gathers a message for each fault instead of stopping at
 * the first. Parse bounds and parses the text; the templates of the header then walk the document
 * and hand single values to the Read functions here, which write their target only once the value
 * is accepted. Faults and warnings alike end in Fail, while notes about unknown keys are kept in a
 * list of their own and fail nothing. Since good fields are written even when others are faulty, a
 * caller must end with ThrowIfFailed or check Failed before using the target.
 */
#include "game/common/documents/document_reader.h"

#include "engine/json_limits.h"
#include "game/common/documents/document_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Lumora::Game::Common {

namespace {

std::string_view KindName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    return "an unknown value";
}

// The root object has an empty path, so a fault there is reported against the document itself.
std::string FieldName(const std::string& path) {
    return path.empty() ? std::string("The document") : fmt::format("Field {}", path);
}

// A name from the document as the message spells it: as written when that is plain and short,
// else quoted with its control characters escaped.
std::string SafeName(std::string_view name) {
    if (name.empty()) {
        return "\"\"";
    }
    std::string quoted = Engine::QuoteForMessage(name);
    // Quoting adds two characters. If the result is exactly that much longer and holds the name
    // unchanged from offset 1, nothing was escaped or cut: a plain five-letter name gives seven
    // characters and is returned bare.
    if (quoted.size() == name.size() + 2 && quoted.compare(1, name.size(), name) == 0) {
        return std::string(name);
    }
    return quoted;
}

// The result is a view into the caller's text and lives no longer than it. Text of nothing but
// blanks comes back empty.
std::string_view Trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Cuts UTF-8 text to at most maxBytes without splitting a character.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t end = maxBytes;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to that character's
    // first byte and drops it whole. For the three bytes 61 C3 A9 and a limit of 2, the byte at 2
    // is a continuation, the one at 1 is not, and only the first byte is kept.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

// Writes a value as JSON, stopping soon after maxChars: an entry of a 4 MiB document is never
// serialised whole just to be cut for a message.
void AppendBrief(const Json& value, std::string& out, std::size_t maxChars) {
    // The length is tested before each value, member and element, so the text can still overshoot
    // by one cut string and some punctuation, and may end with brackets left open. BriefJson does
    // the exact cut.
    if (out.size() > maxChars) {
        return;
    }
    constexpr bool asciiOnly = true;
    switch (value.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (out.size() > maxChars) {
                return;
            }
            if (!first) {
                out += ',';
            }
            first = false;
            // The key is shortened before it is serialised, which keeps a huge one from being
            // escaped in full. The cut must fall between characters, because dump throws on broken
            // UTF-8.
            out += Json(std::string(CutUtf8(key, maxChars))).dump(-1, ' ', asciiOnly);
            out += ':';
            AppendBrief(member, out, maxChars);
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (out.size() > maxChars) {
                return;
            }
            if (i > 0) {
                out += ',';
            }
            AppendBrief(value[i], out, maxChars);
        }
        out += ']';
        return;
    }
    case Json::value_t::string:
        out += Json(std::string(CutUtf8(value.get_ref<const std::string&>(), maxChars)))
                   .dump(-1, ' ', asciiOnly);
        return;
    default:
        out += value.dump(-1, ' ', asciiOnly);
        return;
    }
}

std::string BriefJson(const Json& value) {
    std::string out;
    AppendBrief(value, out, Engine::MaxQuotedCharacters);
    // The ASCII form escapes every control character but DEL.
    std::string cleaned;
    for (const char c : out) {
        if (c == '\x7f') {
            cleaned += "\\u007f";
        } else {
            cleaned += c;
        }
    }
    // All text is ASCII by now, so cutting by bytes cannot split a character. The result is at
    // most the limit plus three dots.
    if (cleaned.size() > Engine::MaxQuotedCharacters) {
        cleaned.resize(Engine::MaxQuotedCharacters);
        cleaned += "...";
    }
    return cleaned;
}

} // namespace

// Only a view of the names is kept, so the array behind it must outlive the reader.
DocumentReader::DocumentReader(std::span<const std::string_view> knownTypes) : _knownTypes(knownTypes) {}

// Input errors become a message like any other fault, so the caller has to test the result before
// reading from it.
std::optional<Json> DocumentReader::Parse(std::string_view text) {
    try {
        return Engine::ParseJsonBounded(text, MaxDocumentBytes, MaxDocumentDepth);
    } catch (const Engine::JsonInputError& error) {
        Fail(error.what());
    }
    return std::nullopt;
}

// Messages past the limit are only counted. Failed stays right, since dropping starts only once
// the list is full: 130 faults give 100 messages and a closing line for the other 30.
void DocumentReader::Fail(std::string message) {
    if (_messages.size() < MaxDocumentMessages) {
        _messages.push_back(std::move(message));
    } else {
        ++_droppedMessages;
    }
}

std::vector<std::string> DocumentReader::Messages() const {
    std::vector<std::string> messages = _messages;
    if (_droppedMessages > 0) {
        messages.push_back(fmt::format("{} more messages left out", _droppedMessages));
    }
    return messages;
}

std::vector<std::string> DocumentReader::Notes() const {
    std::vector<std::string> notes = _notes;
    if (_droppedNotes > 0) {
        notes.push_back(fmt::format("{} more notes left out", _droppedNotes));
    }
    return notes;
}

void DocumentReader::NoteUnknownKey(std::string_view key, const std::string& path, std::size_t& at) {
    if (!_collectNotes) {
        return;
    }
    // At the limit the note found last is dropped, which need not be the last in the document: an
    // object's own unknown keys are found after those of its entries.
    if (_notes.size() >= MaxDocumentMessages) {
        ++_droppedNotes;
        return;
    }
    // Inserting at the mark instead of appending puts an object's notes ahead of those its entries
    // have already added. If an entry left a note at 0 and the parent's mark is 0, the parent's
    // note takes 0 and the entry's moves to 1.
    at = std::min(at, _notes.size());
    _notes.insert(_notes.begin() + static_cast<std::ptrdiff_t>(at),
                  fmt::format("unknown key {} at {}", Engine::QuoteForMessage(key),
                              path.empty() ? std::string("the top level") : path));
    ++at;
}

void DocumentReader::NoteUnknownKeys(const Json& object, std::span<const std::string_view> known,
                                     const std::string& path, std::size_t at) {
    if (!_collectNotes || !object.is_object()) {
        return;
    }
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        // The type tag is no field of the class, but ReadTypeTag deals with it, so it is not
        // noted.
        if (key != TypeTagKey && std::find(known.begin(), known.end(), key) == known.end()) {
            NoteUnknownKey(key, path, at);
        }
    }
}

void DocumentReader::ThrowIfFailed() const {
    if (Failed()) {
        throw DocumentError(Messages());
    }
}

std::string DocumentReader::IndexPath(const std::string& path, std::size_t index) {
    return fmt::format("{}[{}]", path, index);
}

// Only records the message; the field keeps the value it had.
void DocumentReader::WrongKind(const std::string& path, std::string_view expected, const Json& value) {
    Fail(fmt::format("{} must be {}, found {}", FieldName(path), expected, KindName(value)));
}

bool DocumentReader::ExpectObject(const Json& value, const std::string& path) {
    if (value.is_object()) {
        return true;
    }
    WrongKind(path, "an object", value);
    return false;
}

bool DocumentReader::ExpectArray(const Json& value, const std::string& path) {
    if (value.is_array()) {
        return true;
    }
    WrongKind(path, "an array", value);
    return false;
}

void DocumentReader::ReadInt(const Json& value, std::int32_t& target, const std::string& path) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // Unsigned is asked first because is_number_integer is true for unsigned values as well, and
    // reading a very large one as signed would wrap. 3000000000 is above 2147483647 and is refused
    // here.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(highest)) {
            Fail(fmt::format("{} holds {}, outside the 32-bit integer range", FieldName(path), number));
            return;
        }
        target = static_cast<std::int32_t>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < lowest || number > highest) {
            Fail(fmt::format("{} holds {}, outside the 32-bit integer range", FieldName(path), number));
            return;
        }
        target = static_cast<std::int32_t>(number);
    } else if (value.is_number_float()) {
        // A whole number written with a fraction or exponent ("3.0", "1e3") is still that number.
        const auto number = value.get<double>();
        // 3.5 differs from its truncated value and is refused, as is NaN, which equals nothing.
        // Infinity passes this test and is caught by the range check, which must precede the cast
        // because converting an out-of-range double is undefined.
        if (std::trunc(number) != number) {
            Fail(fmt::format("{} must be a whole number, found {}", FieldName(path), number));
            return;
        }
        if (number < lowest || number > highest) {
            Fail(fmt::format("{} holds {}, outside the 32-bit integer range", FieldName(path), number));
            return;
        }
        target = static_cast<std::int32_t>(number);
    } else {
        WrongKind(path, "an integer", value);
    }
}

void DocumentReader::ReadFloat(const Json& value, float& target, const std::string& path) {
    if (!value.is_number()) {
        WrongKind(path, "a number", value);
        return;
    }
    const auto number = value.get<double>();
    // The check is made in double, before narrowing: 1e39 is a fine double but exceeds the largest
    // float. Values in range are rounded to float without a message.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        Fail(fmt::format("{} holds {}, outside the 32-bit float range", FieldName(path), number));
        return;
    }
    target = static_cast<float>(number);
}

// Numbers are not taken for booleans: 0 and 1 are refused.
void DocumentReader::ReadBool(const Json& value, bool& target, const std::string& path) {
    if (!value.is_boolean()) {
        WrongKind(path, "true or false", value);
        return;
    }
    target = value.get<bool>();
}

void DocumentReader::ReadString(const Json& value, std::string& target, const std::string& path) {
    // Null is accepted here, unlike in the number and boolean readers, and empties the target
    // instead of leaving its default.
    if (value.is_null()) {
        target.clear();
        return;
    }
    if (!value.is_string()) {
        WrongKind(path, "a string", value);
        return;
    }
    target = value.get<std::string>();
}

std::optional<std::int32_t> DocumentReader::CheckEnumValue(std::int64_t value, const EnumTable& table,
                                                           const std::string& path) {
    // The range is tested before the cast, since a truncated number could pass for a member:
    // 4294967297 would become 1.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max() ||
        !table.Accepts(static_cast<std::int32_t>(value))) {
        Fail(fmt::format("{} holds {}, which is no member of {}", FieldName(path), value, table.typeName));
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> DocumentReader::ReadEnumNames(std::string_view text, const EnumTable& table,
                                                          const std::string& path) {
    // Several names separated by commas combine bit-wise.
    std::int64_t combined = 0;
    // An unknown name does not end the loop, so each bad name in the list gets its own message;
    // the value is given up only afterwards.
    bool known = true;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view name = Trimmed(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (const auto* member = table.FindName(name)) {
            combined |= member->value;
        } else {
            Fail(fmt::format("Cannot find enum name {} on type {}", SafeName(name), table.typeName));
            known = false;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        // A trailing comma leaves an empty last piece, which is looked up like any other name.
        start = comma + 1;
    }
    if (!known) {
        return std::nullopt;
    }
    // The combination is checked as a whole, because two valid names may combine to a value the
    // table does not accept: 1 and 2 give 3.
    return CheckEnumValue(combined, table, path);
}

std::optional<std::int32_t> DocumentReader::ReadEnumValue(const Json& value, const EnumTable& table,
                                                          const std::string& path) {
    if (value.is_string()) {
        return ReadEnumNames(value.get_ref<const std::string&>(), table, path);
    }
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // Numbers above the signed range are clamped, not cast: 18446744073709551615 would turn
        // into -1, which a table might hold. The clamped value is still far outside 32 bits, so
        // CheckEnumValue refuses it.
        return CheckEnumValue(number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                                  ? std::numeric_limits<std::int64_t>::max()
                                  : static_cast<std::int64_t>(number),
                              table, path);
    }
    if (value.is_number_integer()) {
        return CheckEnumValue(value.get<std::int64_t>(), table, path);
    }
    // Reached by null, booleans, arrays, objects and floats; even 1.0 is refused, although ReadInt
    // would take it as 1.
    Fail("EnumConverter encountered an unknown JSON data type");
    return std::nullopt;
}

// The outcome tells the caller how to go on. Without a tag it uses the expected class; a tag that
// is not a string has already been warned about, and reading continues to show further faults; an
// unknown name has failed, and the object is skipped.
DocumentReader::TypeTag DocumentReader::ReadTypeTag(const Json& object) {
    const auto found = object.find(std::string(TypeTagKey));
    if (found == object.end()) {
        return {};
    }
    if (!found->is_string()) {
        // The message quotes the object through BriefJson, since the object may be almost as large
        // as the document.
        Warn(fmt::format("$type value must be a string (in {})", BriefJson(object)));
        return {TagOutcome::NotAString, {}};
    }
    const auto& name = found->get_ref<const std::string&>();
    if (std::find(_knownTypes.begin(), _knownTypes.end(), name) == _knownTypes.end()) {
        Fail(fmt::format("Unable to locate specified type {}", Engine::QuoteForMessage(name)));
        return {TagOutcome::Unknown, {}};
    }
    return {TagOutcome::Named, name};
}

// For a known class that does not fit the field. Reading goes on with the holder's class where one
// can be made, yet the warning still fails the document.
void DocumentReader::WarnIgnoredType(std::string_view holderType, std::string_view namedType) {
    Warn(fmt::format("Ignoring type specifier; a field/property of type {} cannot hold an instance of {}",
                     holderType, namedType));
}

// The entry itself becomes null in the caller, so none of its fields are read or checked.
void DocumentReader::FailAbstract(std::string_view baseType, const std::string& path) {
    Fail(fmt::format("{} must name its class with \"$type\"; {} is abstract", FieldName(path), baseType));
}

} // namespace Lumora::Game::Common
