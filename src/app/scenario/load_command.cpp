/*
 * Turns a load line into a LoadCommand without touching a running game. The fields are read into
 * locals one after another, and the result is filled only when none was refused. A level object or
 * file becomes levelText, a "Levels/" path is passed on by name, and optional fields that are
 * absent get defaults or stay unset.
 */
#include "app/scenario/load_command.h"

#include "app/scenario/command_error.h"
#include "app/scenario/command_numbers.h"
#include "engine/file_read.h"
#include "game/common/configuration/game_configuration_reader.h"

namespace Lumora::App {

using Json = nlohmann::json;
namespace Common = Game::Common;

namespace {

constexpr std::size_t MaxLevelFileBytes = 4 * 1024 * 1024;

// The file error is rethrown as a CommandError so that it becomes the answer's error text.
std::string ReadLevelFile(const std::string& path) {
    try {
        return Engine::ReadFileBounded(path, MaxLevelFileBytes);
    } catch (const Engine::FileReadError& error) {
        throw CommandError(std::string("cannot read level file: ") + error.what());
    }
}

} // namespace

LoadCommand ReadLoadCommand(const Json& command) {
    std::string levelText;
    const auto levelField = command.find("level");
    if (levelField == command.end()) {
        throw CommandError("load needs \"level\": a level object, \"Levels/N\" or a file path");
    }
    std::string builtInPath;
    if (levelField->is_object()) {
        // The object is passed on as text, like a file's; its contents are not validated here.
        levelText = levelField->dump();
    } else if (levelField->is_string()) {
        const std::string value = levelField->get<std::string>();
        // The prefix alone decides: "Levels/7" is a built-in level, while "./Levels/7" is read
        // from disk.
        if (value.rfind("Levels/", 0) == 0) {
            builtInPath = value;
        } else {
            levelText = ReadLevelFile(value);
        }
    } else {
        throw CommandError("\"level\" must be a level object, \"Levels/N\" or a file path");
    }
    std::optional<std::string> configText;
    if (const auto config = command.find("config"); config != command.end()) {
        if (!config->is_object()) {
            throw CommandError("\"config\" must be a configuration object");
        }
        // The document is read once just for the exceptions this may throw, and the result is
        // dropped; what is passed on is the text.
        configText = config->dump();
        (void)Common::ReadGameConfiguration(*configText);
    }
    std::uint64_t seed = Engine::Random::DefaultGameSeed;
    if (const auto seedField = command.find("seed"); seedField != command.end()) {
        seed = ReadUnsigned(*seedField, "\"seed\"", 0, UINT64_MAX);
    }
    int screenWidth = 1080;
    int screenHeight = 1920;
    if (const auto screen = command.find("screen"); screen != command.end()) {
        if (!screen->is_array() || screen->size() != 2) {
            throw CommandError("\"screen\" must be [width, height]");
        }
        // The upper bound also keeps the narrowing to int within range.
        screenWidth = static_cast<int>(ReadInteger((*screen)[0], "\"screen\" width", 1, 16384));
        screenHeight = static_cast<int>(ReadInteger((*screen)[1], "\"screen\" height", 1, 16384));
    }
    // The contents are not checked here; the InProcessHost constructor does that for the answers
    // it is given.
    std::optional<Json> host;
    if (const auto hostField = command.find("host"); hostField != command.end()) {
        host = *hostField;
    }

    LoadCommand load;
    load.levelText = std::move(levelText);
    load.builtInPath = std::move(builtInPath);
    load.configText = std::move(configText);
    load.seed = seed;
    load.screenWidth = screenWidth;
    load.screenHeight = screenHeight;
    load.host = std::move(host);
    return load;
}

} // namespace Lumora::App
