/*
 * Loads built-in levels and answers simple questions about a level: its number, the stars a score
 * earns and how many cells hold a given element or block. Loading reads the resource text, hands
 * it to ReadLevel for parsing and checking, then sets the id from the path.
 */
#include "game/common/level/level.h"

#include "engine/json_limits.h"
#include "engine/resources.h"
#include "game/common/documents/document_error.h"
#include "game/common/level/level_reader.h"

#include <fmt/format.h>

#include <charconv>

namespace Lumora::Game::Common {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

int Level::GetLevelIdFromPath(std::string_view path) {
    std::string_view tail = path;
    if (const auto underscore = path.rfind('_'); underscore != std::string_view::npos) {
        tail = path.substr(underscore + 1);
    } else if (const auto slash = path.rfind('/'); slash != std::string_view::npos) {
        tail = path.substr(slash + 1);
    }
    while (!tail.empty() && IsSpace(tail.front())) {
        tail.remove_prefix(1);
    }
    while (!tail.empty() && IsSpace(tail.back())) {
        tail.remove_suffix(1);
    }
    // from_chars accepts a minus but no plus, so one leading plus is removed here. "+-5" keeps its
    // plus and so gives 0 instead of -5.
    if (tail.size() > 1 && tail.front() == '+' && tail[1] != '-') {
        tail.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
    // The whole tail must be a number that fits 32 bits: "Levels/12" gives 12, while "Levels/12a",
    // an empty tail and an overflowing number give 0.
    if (tail.empty() || error != std::errc{} || end != tail.data() + tail.size()) {
        return 0;
    }
    return value;
}

Level Level::LoadLevelFromPath(std::string_view path) {
    const auto text = Engine::Resources::LoadText(path);
    if (!text) {
        throw DocumentError(
            {fmt::format("The built-in level {} does not exist", Engine::QuoteForMessage(path))});
    }
    Level level = ReadLevel(*text);
    // Replaces any id the document itself gave.
    level.id = GetLevelIdFromPath(path);
    return level;
}

int Level::GetStarsFromScore(int score) const {
    // Tested from the highest threshold down; reaching a threshold exactly is enough.
    if (score >= score3) {
        return 3;
    }
    if (score >= score2) {
        return 2;
    }
    if (score >= score1) {
        return 1;
    }
    return 0;
}

std::unordered_map<PowerUpType, bool> Level::GetAvailableBoosters() const {
    return {};
}

int Level::GetElementsInLevel(ElementType elementType) const {
    int count = 0;
    for (const auto& tile : tiles) {
        // Null cells are skipped, so counting also works on a level that has not been validated.
        if (tile && tile->elementType == elementType) {
            ++count;
        }
    }
    return count;
}

int Level::GetSpecialBlocksInLevel(SpecialBlockType specialBlockType) const {
    int count = 0;
    for (const auto& tile : tiles) {
        if (tile && tile->Kind() == LevelTileKind::SpecialBlock &&
            static_cast<const SpecialBlockTile&>(*tile).type == specialBlockType) {
            ++count;
        }
    }
    return count;
}

} // namespace Lumora::Game::Common
