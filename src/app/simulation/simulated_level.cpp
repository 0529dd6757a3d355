/*
 * Loads a level's text from the built-in resources or from a file, parses it once to prove it
 * readable, and returns it with its id, limit and hash. Failures of the lookup, the file read and
 * the parse come back as an UnreadableLevel, so a caller can report one level and go on.
 */
#include "app/simulation/simulated_level.h"

#include "engine/file_read.h"
#include "engine/json_limits.h"
#include "engine/resources.h"
#include "game/common/documents/document_error.h"
#include "game/common/documents/document_reader.h"
#include "game/common/level/level.h"
#include "game/common/level/level_reader.h"
#include "game/common/vocabulary/enum_names.h"

#include <fmt/format.h>

#include <cstdint>

namespace Lumora::App::Simulation {

namespace Common = Game::Common;

namespace {

// FNV-1a: a fingerprint, not a guard against anyone.
std::string TextHash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return fmt::format("{:016x}", hash);
}

} // namespace

std::variant<SimulatedLevel, UnreadableLevel> ReadSimulatedLevel(const std::string& name) {
    SimulatedLevel level;
    level.name = name;
    // Only the very start of the name counts: "Levels/12" is built in, while "./Levels/12" is read
    // as a file.
    if (name.rfind("Levels/", 0) == 0) {
        const auto text = Engine::Resources::LoadText(name);
        if (!text) {
            return UnreadableLevel{name, {"there is no built-in level " + Engine::QuoteForMessage(name)}};
        }
        level.text = *text;
        level.builtInPath = name;
    } else {
        try {
            level.text = Engine::ReadFileBounded(name, Common::MaxDocumentBytes);
        } catch (const Engine::FileReadError& error) {
            return UnreadableLevel{name, {error.what()}};
        }
    }
    try {
        const Common::Level read = Common::ReadLevel(level.text);
        level.id = read.id;
        level.limitType = Common::EnumName(read.limitType);
        level.limit = read.limit;
    } catch (const Common::DocumentError& error) {
        // One document can yield several messages, and they are all kept.
        return UnreadableLevel{name, error.messages()};
    }
    level.textHash = TextHash(level.text);
    return level;
}

} // namespace Lumora::App::Simulation
