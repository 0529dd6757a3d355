#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Lumora::Engine {

// A document from outside that cannot be taken in: too large, too deep, not JSON, or holding a
// number no double can hold. what() is a message fit to show to whoever wrote the document.
class JsonInputError : public std::runtime_error {
public:
    enum class Kind { TooLarge, TooDeep, Syntax, NumberOutOfRange };

    JsonInputError(Kind kind, const std::string& message, size_t byte = 0, size_t line = 0,
                   size_t column = 0);

    Kind kind() const { return _kind; }
    // Where a syntax error was found (1-based); 0 when not known.
    size_t byte() const { return _byte; }
    size_t line() const { return _line; }
    size_t column() const { return _column; }

private:
    Kind _kind;
    size_t _byte;
    size_t _line;
    size_t _column;
};

// Parses an outside document, refusing more than maxBytes of text or containers nested deeper
// than maxDepth (a top-level object is depth 1) before building anything that large.
nlohmann::json ParseJsonBounded(std::string_view text, size_t maxBytes, int maxDepth);

// Quotes a piece of a document for a message: at most MaxQuotedCharacters characters between
// double quotes, control characters (bidirectional embeddings, overrides and isolates among them)
// and invalid UTF-8 escaped, "..." appended when cut.
std::string QuoteForMessage(std::string_view text);
inline constexpr size_t MaxQuotedCharacters = 200;

} // namespace Lumora::Engine
